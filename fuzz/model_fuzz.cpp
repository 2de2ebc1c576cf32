// libFuzzer target for the model reader: the input is read as a model file (the layout
// section included), then put in evaluation order, normalised for standard mode and
// written back, so the writer sees whatever the reader stored.
#include "config/ini.h"
#include "config/model.h"
#include "core/model.h"
#include "fuzz/fuzz_file.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include <stdint.h>
#include <stdio.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *fh = fuzz_open_input(data, size);
    if (!fh)
        return 0;
    clear_model(1);
    struct ModelReadCtx ctx;
    CONFIG_ModelReadStart(&ctx);
    ini_parse_file(fh, CONFIG_ModelIniHandler, &ctx);
    fclose(fh);
    MIXER_SetMixers(NULL, 0);
    if (ctx.auto_map)
        MIXER_AdjustForProtocol();
    STDMIXER_Preset();
    if (Model.mixer_mode == MIXER_STANDARD) {
        STDMIXER_ValidateTraditionModel();
        STDMIXER_SetChannelOrderByProtocol();
    }
    CONFIG_WriteModelTo(fuzz_sink());
    return 0;
}
