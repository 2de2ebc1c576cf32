// Pin names come from the transmitter file: any text must parse or be refused cleanly,
// and what was stored must name itself back.
#include "core/model.h"
#include "protocol/protocol.h"
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text((const char *)data, size);
    struct mcu_pin pin = {0, 0};
    u8 ok = MCU_SetPin(&pin, text.c_str());
    char name[8];
    MCU_GetPinName(name, &pin);
    if (ok && strcmp(name, "None") != 0) {
        struct mcu_pin again = {0, 0};
        if (!MCU_SetPin(&again, name) || again.port != pin.port || again.pin != pin.pin)
            abort();
    }
    return 0;
}
