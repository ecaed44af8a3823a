add_generator(compile_forms.py
    OUTPUTS board_forms.h board_forms.hii board_forms.database board_forms.presets board_forms.pot
    ARGS ${CMAKE_CURRENT_LIST_DIR}/board.forms board_forms --owned ${CMAKE_SOURCE_DIR}/src/platform/setup_bytes.h
        "--text=Model=${BOARD_MODEL}" "--text=FirmwareVersion=${FIRMWARE_VERSION_MAJOR}${FIRMWARE_VERSION_MINOR}"
        "--text=FirmwareDate=${FIRMWARE_DATE}"
    DEPENDS scripts/forms/*.py board/forms/*.forms board/forms/*.po src/platform/setup_bytes.h)
add_volume_file(${SETUP_FILE_GUID} FE612B72-203C-47B1-8560-A66D946EB371 board_forms.database)
embed_file(board kBoardFormsPackageList board_forms.hii)
embed_file(board kBoardFormsPresets board_forms.presets)
