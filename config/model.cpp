// Model files: which file holds a model, loading one (reset, read, the set-up that follows)
// and saving it when it changed.
#include "config/model.h"
#include "config/ini.h"
#include "config/layout.h"
#include "config/names.h"
#include "config/safe_file.h"
#include "core/console.h"
#include "core/hardware.h"
#include "core/util.h"
#include "mixer/mixer_config.h"
#include "mixer/stdmixer.h"
#include "mixer/trims.h"
#include "protocol/protocol.h"
#include "services/timer.h"
#include <stdio.h>
#include <string.h>

static u32 crc32;  // CRC of Model as its file holds it: end of the last read (before the
                   // default name) or the last save
static u8 loaded;  // 1 once a model was read: before that Model holds nothing to save

const char *CONFIG_ParseIconName(char *buffer, const char *name)
{
    snprintf(buffer, sizeof(Model.icon), "%s%.*s", MODEL_ICON_PREFIX,
             (int)(sizeof(Model.icon) - sizeof(MODEL_ICON_PREFIX)), name);
    return buffer;
}

const char *CONFIG_GetIcon(enum ModelType type)
{
    return type == MODELTYPE_PLANE ? "modelico/plane.bmp" : "modelico/heli.bmp";
}

const char *CONFIG_GetCurrentIcon(void)
{
    return Model.icon[0] ? Model.icon : CONFIG_GetIcon(Model.type);
}

enum ModelType CONFIG_ParseModelType(const char *text)
{
    int i = CONFIG_FindWord(MODEL_TYPE_VAL, ARRAY_SIZE(MODEL_TYPE_VAL), text);
    if (i < 0) {
        CONSOLE_Printf("Unknown model type: %s\n", text);
        return MODELTYPE_HELI;
    }
    return (enum ModelType)i;
}

u8 CONFIG_GetCurrentModel(void)
{
    return Transmitter.current_model;
}

const char *CONFIG_ModelFile(char *buf, u8 model_num)
{
    if (model_num)
        sprintf(buf, "models/model%d.ini", model_num);
    else
        strcpy(buf, "models/default.ini");
    return buf;
}

u8 CONFIG_ReadModel(u8 model_num)
{
    char file[24];
    struct ModelReadCtx ctx;
    crc32 = 0;
    Transmitter.current_model = model_num;
    clear_model(1);
    CONFIG_ModelReadStart(&ctx);
    CONFIG_ModelFile(file, model_num);
    if (CONFIG_IniParse(file, CONFIG_ModelIniHandler, &ctx))
        CONSOLE_Printf("Failed to parse Model file: %s\n", file);
    if (Model.pagecfg[0].y == 0)
        CONFIG_ReadLayout("layout/default.ini");
    if (!PROTOCOL_HasPowerAmp(Model.protocol))
        Model.tx_power = TXPOWER_150mW;
    MIXER_SetMixers(NULL, 0);
    if (ctx.auto_map)
        MIXER_AdjustForProtocol();
    TIMER_Init();
    MIXER_RegisterTrimButtons();
    // What the file means with its unset options filled in: the protocol writes them
    // at its start, and that is no edit of the pilot's.
    PROTOCOL_FillOptionDefaults();
    crc32 = Crc(&Model, sizeof(Model));
    loaded = 1;
    if (Model.name[0] == '\0')
        snprintf(Model.name, sizeof(Model.name), "Model%d", model_num);
    if (Model.ppmin_mode)
        PPMin_Start();
    else
        PPMin_Stop();
    STDMIXER_Preset();
    return 1;
}

u8 CONFIG_ReadTemplate(const char *name)
{
    char path[40];
    struct ModelReadCtx ctx;
    clear_model(0);
    CONFIG_ModelReadStart(&ctx);
    snprintf(path, sizeof(path), "template/%s", name);
    if (CONFIG_IniParse(path, CONFIG_ModelIniHandler, &ctx)) {
        CONSOLE_Printf("Failed to parse Model file: %s\n", path);
        return 0;
    }
    if (ctx.auto_map)
        MIXER_AdjustForProtocol();
    MIXER_RegisterTrimButtons();
    STDMIXER_Preset();
    if (Model.mixer_mode == MIXER_STANDARD) {
        STDMIXER_SetChannelOrderByProtocol();
        // The order moves the throttle mixers after the preset cut the groups to their
        // switches: cut them again so the throttle group fits its switch too.
        STDMIXER_Preset();
    }
    return 1;
}

void CONFIG_ResetModel(void)
{
    u8 model_num = Transmitter.current_model;
    CONFIG_ReadModel(0);
    Transmitter.current_model = model_num;
    snprintf(Model.name, sizeof(Model.name), "Model%d", model_num);
}

int CONFIG_WriteModel(u8 model_num)
{
    char file[24];
    struct SafeFile sf;
    CONFIG_ModelFile(file, model_num);
    if (model_num == 0) {  // the reset model: only ever read
        CONSOLE_Printf("Not saving %s: it is the model a reset starts from\n", file);
        return 0;
    }
    CONFIG_EnableLanguage();
    FILE *fh = SAFEFILE_Open(&sf, file);
    if (!fh) {
        CONSOLE_Printf("Couldn't open file: %s\n", file);
        return 0;
    }
    CONFIG_WriteModelTo(fh);
    return SAFEFILE_Commit(&sf);
}

u8 CONFIG_ModelChanged(void) { return loaded && Crc(&Model, sizeof(Model)) != crc32; }

u8 CONFIG_SaveModelIfNeeded(void)
{
    u32 now = Crc(&Model, sizeof(Model));
    if (!loaded || now == crc32)
        return 0;
    // The file now holds this record: a change back to what was read must be saved again.
    if (!CONFIG_WriteModel(Transmitter.current_model))
        return 0;
    crc32 = now;
    return 1;
}
