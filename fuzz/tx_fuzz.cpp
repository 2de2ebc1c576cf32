// libFuzzer target for the transmitter-file reader: the input is read over the defaults
// and the record is written back.
#include "config/ini.h"
#include "config/tx.h"
#include "core/model.h"
#include "fuzz/fuzz_file.h"
#include "protocol/protocol.h"
#include <stdint.h>
#include <stdio.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *fh = fuzz_open_input(data, size);
    if (!fh)
        return 0;
    memset(&Transmitter, 0, sizeof(Transmitter));
    MCU_InitModules();
    ini_parse_file(fh, CONFIG_TxIniHandler, NULL);
    fclose(fh);
    CONFIG_WriteTxTo(fuzz_sink());
    return 0;
}
