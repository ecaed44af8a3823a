add_generator(compile_forms.py
    OUTPUTS raid_forms.h raid_forms.hii raid_forms.database raid_forms.presets raid_forms.pot
    ARGS ${CMAKE_CURRENT_LIST_DIR}/raid.forms raid_forms
    DEPENDS scripts/forms/*.py board/modules/raid/*.forms board/modules/raid/*.po)
embed_file(board kRaidFormsPackageList raid_forms.hii)
