# What the virtual processor and its memory modules report of themselves (board/modules/hardware/processor.cpp), so
# that opening the forms need not write it. Where the two part ways, the opening writes the texts all the same.
set(VIRTUAL_HARDWARE_TEXTS "--text=ProcessorName=Virtual AM4 Eight-Core Processor" "--text=MemorySize=16384 MB"
    --text=DimmA2Part=Halden "--text=DimmA2Size=8192 MB" --text=DimmB2Part=Halden "--text=DimmB2Size=8192 MB")
add_generator(compile_forms.py
    OUTPUTS board_forms.h board_forms.hii board_forms.database board_forms.presets board_forms.pot
    ARGS ${CMAKE_CURRENT_LIST_DIR}/board.forms board_forms --owned ${CMAKE_SOURCE_DIR}/src/platform/setup_bytes.h
        "--text=Model=${BOARD_MODEL}" "--text=FirmwareVersion=${FIRMWARE_VERSION_MAJOR}${FIRMWARE_VERSION_MINOR}"
        "--text=FirmwareDate=${FIRMWARE_DATE}" ${VIRTUAL_HARDWARE_TEXTS}
    DEPENDS scripts/forms/*.py board/forms/*.forms board/forms/*.po src/platform/setup_bytes.h)
add_volume_file(${SETUP_FILE_GUID} FE612B72-203C-47B1-8560-A66D946EB371 board_forms.database)
# The board's modules read these where the volume holds them.
add_volume_file(FF6B2EE3-F858-43B9-82D9-56AC44027C6B raw board_forms.hii)
add_volume_file(6CCDFF42-DDB4-4DFA-BC30-F21D5A8EBB5F raw board_forms.presets)
