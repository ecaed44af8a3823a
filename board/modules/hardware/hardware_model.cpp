/*
 * Installs the parts of the model in turn; the processor and the fan chip precede the sensors,
 * whose readings use the operating point and duties these set up.
 */
#include "board/modules/hardware/hardware_model.h"

#include "board/modules/hardware/drives.h"
#include "board/modules/hardware/fan_controller.h"
#include "board/modules/hardware/pci_bus.h"
#include "board/modules/hardware/processor.h"
#include "board/modules/hardware/register_access.h"
#include "board/modules/hardware/sensors.h"

void InstallHardwareModel() {
    InstallRegisterAccess();
    InstallProcessor();
    InstallPciDevices();
    InstallFanController();
    InstallSensors();
    InstallDrives();
}
