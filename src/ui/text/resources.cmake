add_generator(make_fonts.py OUTPUTS built_in/MarloSans.ttf ARGS built_in --built-in)
embed_file(ui kBuiltInFont built_in/MarloSans.ttf)
