#pragma once

// Member of HOOK_BEFORE_RESET: withdraws a flag that another firmware module keeps in the extended CMOS.
void ClearCmosFlagBeforeReset();
