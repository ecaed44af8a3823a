add_generator(make_strings.py
    OUTPUTS driver_strings.hii string_ids.h languages.h
    ARGS ${CMAKE_CURRENT_LIST_DIR} --guid ${SETUP_FILE_GUID} --packages driver_strings.hii --header string_ids.h
        --languages languages.h
    DEPENDS src/driver/strings/*.po)
