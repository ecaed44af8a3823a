"""The forms compiler; compile_forms.py is its front."""
