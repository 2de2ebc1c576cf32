/*
 * The tests fill the global Model record with junk, call clear_model and check what was reset and
 * what survived. An argument of 1 resets the whole record, while 0 resets only the mixer part and
 * keeps things such as the name and protocol. Both paths share one helper for the defaults they
 * have in common. The remaining tests cover the list accessors, the default limit and the button
 * masks.
 */
#include "core/model.h"
#include "core/util.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {
// Every field a template load must keep, set to something other than its default.
void dirty_model(u8 fill)
{
    // The fill must come first, as it would wipe the named values below. It also reaches the
    // padding, which the CRC check depends on.
    memset(&Model, fill, sizeof(Model));
    strcpy(Model.name, "Keep");
    Model.swash_type = SWASH_TYPE_140;
    Model.protocol = PROTOCOL_DSMX;
    Model.limits[4].subtrim = -33;
    Model.limits[4].speed = 9;
}

void expect_record_defaults()
{
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Model.swashmix[i], 60);
    for (const Mixer &m : Model.mixers) {
        EXPECT_EQ(m.scalar, 100);
        EXPECT_EQ(m.usetrim, 1);
        EXPECT_EQ(m.src, 0);
        EXPECT_EQ(m.muxtype, MUX_REPLACE);
        EXPECT_EQ(m.curve.type, CURVE_NONE);
    }
    for (const Limit &l : Model.limits) {
        EXPECT_EQ(l.max, 150);
        // The lower limit is stored as a positive size, so the default is 150 and not -150.
        EXPECT_EQ(l.min, 150);
        EXPECT_EQ(l.servoscale, 100);
        EXPECT_EQ(l.servoscale_neg, 0);
    }
    for (const Trim &t : Model.trims) {
        EXPECT_EQ(t.step, 1);
        EXPECT_EQ(t.src, 0);
        EXPECT_EQ(t.value[0], 0);
    }
    // Zeroing the record would leave 0 here, so -1 has to be written after the clear.
    for (s8 m : Model.ppm_map)
        EXPECT_EQ(m, -1);
    EXPECT_EQ(Model.ppmin_centerpw, 1500);
    EXPECT_EQ(Model.ppmin_deltapw, 400);
    for (u8 t : Model.templates)
        EXPECT_EQ(t, MIXERTEMPLATE_NONE);
    EXPECT_EQ(Model.swash_type, SWASH_TYPE_NONE);
    EXPECT_EQ(Model.swash_invert, 0);
}
}  // namespace

namespace {
class ModelRecord : public TestBase {};
}  // namespace

TEST_F(ModelRecord, FullResetGivesTheDefaultsAndABytesOnlyImage)
{
    dirty_model(0x5A);
    clear_model(1);
    expect_record_defaults();
    EXPECT_STREQ(Model.name, "");
    EXPECT_EQ(Model.protocol, PROTOCOL_NONE);
    EXPECT_EQ(Model.limits[4].subtrim, 0);
    EXPECT_EQ(Model.limits[4].speed, 0);
    EXPECT_EQ(Model.ppmin_mode, PPM_IN_OFF);
    EXPECT_EQ(Model.num_ppmin_channels, 0);
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);
    EXPECT_EQ(Model.pagecfg[0].y, 0u);
    // Padding included: what was there before cannot change the record's CRC.
    u32 crc = Crc(&Model, sizeof(Model));
    // 0xA5 is 0x5A with every bit flipped. A filled byte that the full reset missed would differ
    // between the two rounds and change the CRC.
    dirty_model(0xA5);
    clear_model(1);
    EXPECT_EQ(Crc(&Model, sizeof(Model)), crc);
}

TEST_F(ModelRecord, PartialResetClearsOnlyTheMixerPart)
{
    dirty_model(0x5A);
    // The shared helper looks only at value[0] of a trim, so this one is checked separately below.
    Model.trims[2].value[1] = 40;
    Model.mixers[87].src = 3;
    Model.templates[21] = MIXERTEMPLATE_COMPLEX;
    Model.swash_invert = 7;
    clear_model(0);
    expect_record_defaults();
    EXPECT_STREQ(Model.name, "Keep");
    EXPECT_EQ(Model.protocol, PROTOCOL_DSMX);
    EXPECT_EQ(Model.limits[4].subtrim, -33);  // only the limit defaults are re-applied
    EXPECT_EQ(Model.limits[4].speed, 9);
    EXPECT_EQ(Model.trims[2].value[1], 0);
    // No test code sets these two by name: 0x5A is the fill byte, still there because they lie
    // outside the part that is cleared.
    EXPECT_EQ((u8)Model.virtname[0][0], 0x5A);
    EXPECT_EQ(Model.telem_flags, 0x5A);
}

TEST_F(ModelRecord, ListAccessors)
{
    EXPECT_EQ(MIXER_GetAllMixers(), Model.mixers);
    EXPECT_EQ(MIXER_GetAllTrims(), Model.trims);
    Limit l;
    // A visible fill shows which members the call writes and which it leaves alone.
    memset(&l, 0x11, sizeof(l));
    MIXER_SetDefaultLimit(&l);
    EXPECT_EQ(l.max, 150);
    EXPECT_EQ(l.min, 150);
    EXPECT_EQ(l.servoscale, 100);
    EXPECT_EQ(l.servoscale_neg, 0);
    EXPECT_EQ(l.speed, 0x11);  // the rest is the caller's
    EXPECT_EQ(l.safetysw, 0x11);
}

TEST_F(ModelRecord, ButtonMask)
{
    EXPECT_EQ(CHAN_ButtonMask(BUT_NONE), 0u);
    // BUT_NONE owns no bit, so the masks start at bit 0 with this button and reach bit 13 (0x2000)
    // with BUT_EXIT.
    EXPECT_EQ(CHAN_ButtonMask(BUT_TRIM_LV_NEG), 1u);
    EXPECT_EQ(CHAN_ButtonMask(BUT_EXIT), 1u << 13);
    EXPECT_EQ(CHAN_ButtonMask(15), 0u);  // no such button
    // Shifting a 32-bit value by this much is undefined, so the range has to be tested before any
    // shift.
    EXPECT_EQ(CHAN_ButtonMask(200), 0u);
}
