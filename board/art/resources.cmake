add_generator(build_art.py
    OUTPUTS art/volume_parts.txt
    ARGS art
    DEPENDS board/art/* src/*image_ids.h src/ui/theme.h)
add_volume_files(art/volume_parts.txt)
