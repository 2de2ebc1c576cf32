// Templates are outside input: any template/*.ini must load over a model (which keeps its
// other settings) and the result must write back.
#include "config/model.h"
#include "core/model.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet() || !fuzz_put_file("template/fuzz.ini", data, size))
        return 0;
    clear_model(1);
    CONFIG_ReadTemplate("fuzz.ini");
    CONFIG_WriteModelTo(fuzz_sink());
    return 0;
}
