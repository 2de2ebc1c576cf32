// Layout files are outside input: any layout/*.ini must read into the element and quick
// page tables, and the writer must take whatever was stored.
#include "config/layout.h"
#include "core/model.h"
#include "fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz_quiet() || !fuzz_put_file("layout/fuzz.ini", data, size))
        return 0;
    clear_model(1);
    CONFIG_ReadLayout("layout/fuzz.ini");
    CONFIG_WriteLayout(fuzz_sink());
    return 0;
}
