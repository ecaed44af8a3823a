add_generator(make_strings.py
    OUTPUTS driver_strings.hii string_ids.h languages.h
    ARGS ${CMAKE_CURRENT_LIST_DIR} --guid ${SETUP_FILE_GUID} --packages driver_strings.hii --header string_ids.h
        --languages languages.h
        # Binary-coded decimal: the strings print them in hexadecimal.
        --number VersionMajor=0x2 --number VersionMinor=0x17 --number VersionBuild=0x1246 --number BuildYear=0x2019
        --formatted VersionLine=VersionMajor,VersionMinor,VersionBuild,BuildYear --formatted SetupTitle=BuildYear
    DEPENDS src/driver/strings/*.po)
