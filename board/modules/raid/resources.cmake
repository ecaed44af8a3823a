add_generator(compile_forms.py
    OUTPUTS raid_forms.h raid_forms.hii raid_forms.database raid_forms.presets raid_forms.pot
    ARGS ${CMAKE_CURRENT_LIST_DIR}/raid.forms raid_forms
    DEPENDS scripts/forms/*.py board/modules/raid/*.forms board/modules/raid/*.po)
add_volume_file(F1A8267F-AE3E-40A6-BB37-AF1B0C0BB979 raw raid_forms.hii)
