#pragma once

// Shows the running clock until a field is edited; Save sets the clock to what is shown.
void OpenDateTimeDialog();
