add_generator(make_fonts.py
    OUTPUTS fonts/regular.ttf fonts/bold.ttf fonts/display.ttf
    ARGS fonts ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/board
    DEPENDS src/*.po board/*.po)
add_volume_file(10131007-9EDD-469F-A07A-6D875C1FF85F raw fonts/regular.ttf)
add_volume_file(5C617E2E-B148-41C2-A6BA-886BC6A09420 raw fonts/bold.ttf)
add_volume_file(F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1 raw fonts/display.ttf)

add_generator(make_console_font.py
    OUTPUTS console_font.hii
    ARGS console_font.hii ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/board --guid 4C0B7E62-91D3-4A5F-8E27-B6F1D03A59C4
    DEPENDS src/*.po board/*.po)
add_volume_file(9EA81B44-B3F8-4917-9830-550FCE017EA6 raw console_font.hii)
