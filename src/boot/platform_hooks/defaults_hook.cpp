#include "boot/platform_hooks/setup_hooks.h"

#include "engine/exit_actions.h"

void LoadDefaultsHook(const VariableImage& image, const CONFIRM_RECORD* confirm) {
    LoadDefaults(image, confirm);
}
