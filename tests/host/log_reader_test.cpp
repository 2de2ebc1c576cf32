// The flight log reader: units, fields, the pilot's column table.
#include "host/log_reader.h"
#include "services/telemetry.h"
#include "tests/support/headless.h"
#include "tests/support/test_base.h"
#include <gtest/gtest.h>

namespace {
// Parses small CSV logs held in strings and checks the numbers, row times and problem messages
// that come out. Header names select what a column means and which unit it is in, and cells come
// back as integers in fixed units, with LOG_NO_VALUE for a field that cannot be read. The last
// test loads a pilot's own column table from a file and looks names up in it, which shows how that
// table ranks against the built-in names.
class LogReader : public TestBase {
protected:
    // The first row's first number of a one-column log with that header and field.
    s64 one_value(const std::string &header, const std::string &field)
    {
        FlightLog log;
        LOGREAD_Parse("Time," + header + "\n13:00:00.000," + field + "\n", &log);
        // The Time column is not counted among the columns. A header that is not known or a row
        // that is dropped also ends as LOG_NO_VALUE, so a caller cannot tell these from a bad
        // field.
        if (log.columns.size() != 1 || log.rows.size() != 1)
            return LOG_NO_VALUE;
        return LOGREAD_Cell(log, 0, log.columns[0]);
    }
};

TEST_F(LogReader, UnitsConvertToTheFirmwaresOwn)
{
    // Volts become tenths, rounded: 7.45 gives 75. Altitude becomes millimetres, so 10 ft is 3048,
    // and speed millimetres per second, so 36 km/h is 10000. Degrees are multiplied by 3600000:
    // -0.5 gives -1800000.
    struct Case {
        const char *header, *field;
        s64 value;
    } cases[] = {
        {"RxBt(V)", "12.3", 123},      {"RxBt(mV)", "12340", 123},   {"RxBt", "7.45", 75},
        {"Tmp1(@C)", "-5", -5},        {"Tmp1(\u00b0C)", "31", 31},  {"Tmp1(@F)", "212", 100},
        {"Tmp1(\u00b0F)", "-40", -40}, {"Alt(m)", "-12.5", -12500},  {"Alt(ft)", "10", 3048},
        {"GSpd(kmh)", "36", 10000},    {"GSpd(km/h)", "3.6", 1000},  {"GSpd(m/s)", "1.5", 1500},
        {"GSpd(kts)", "1", 514},       {"GSpd(mph)", "10", 4470},    {"RPM(rpm)", "+1500", 1500},
        {"Lat", "-0.5", -1800000},     {"GPSTime", "2013-12-21 12:34:56",
                                        TELEM_GPS_TIME_PACK(13, 12, 21, 12, 34, 56)},
        // the firmware's own short names are known columns too
        {"Volt3(V)", "4.2", 42},       {"FadesA", "17", 17},
    };
    for (const Case &c : cases)
        EXPECT_EQ(one_value(c.header, c.field), c.value) << c.header << " " << c.field;
}

TEST_F(LogReader, FieldsThatAreNoNumbersAreNotValues)
{
    for (const char *field : {"1e3", "0x10", "inf", "nan", "-", ".", "1.2.3", "12 V",
                              "2013-12-21T12:34:56", "2099-01-01 00:00:00"}) {
        // The fields starting with 2 are dates and go under the time header, the rest under a
        // voltage, so each is refused by the reader meant for its kind.
        const char *header = field[0] == '2' ? "GPSTime" : "RxBt(V)";
        EXPECT_EQ(one_value(header, field), LOG_NO_VALUE) << field;
    }
}

TEST_F(LogReader, QuotedFieldsAndLineEnds)
{
    FlightLog log;
    // Mixes quoted and bare fields, CR LF line ends, a blank line and a doubled quote, which
    // stands for one quote inside a field.
    LOGREAD_Parse("\"Time\",\"GPS\",RxBt(V)\r\n13:00:00.5,\"46.5 -6.25\",\"12.0\"\r\n"
                  "\n13:00:01,\"1 2\",\"1\"\"\"\r\n", &log);
    ASSERT_EQ(log.rows.size(), 2u);
    // Offsets count from the first row: 13:00:01 less 13:00:00.5. The fraction .5 means 500 ms,
    // not 5.
    EXPECT_EQ(log.rows[1].offset_ms, 500);
    // The blank third line makes no row but still counts, so messages can name the line as an
    // editor shows it.
    EXPECT_EQ(log.rows[1].line, 4u);
    const LogColumn &gps = log.columns[0];
    // One GPS field holds two numbers, picked by the last argument: 46.5 x 3600000 is the
    // latitude, -6.25 x 3600000 the longitude.
    EXPECT_EQ(LOGREAD_Cell(log, 0, gps, 0), 167400000);
    EXPECT_EQ(LOGREAD_Cell(log, 0, gps, 1), -22500000);
    EXPECT_EQ(LOGREAD_Cell(log, 0, log.columns[1]), 120);
    EXPECT_EQ(LOGREAD_Cell(log, 1, log.columns[1]), LOG_NO_VALUE);  // 1" is no number
}

TEST_F(LogReader, TimesFollowTheDateAcrossMidnightAndWithoutATimeRowsAreSpaced)
{
    FlightLog log;
    LOGREAD_Parse("Date,Time,RxBt\n2024-02-28,23:59:59.900,1\n2024-02-29,00:00:00.050,1\n"
                  "2024-03-01,00:00:00.000,1\n", &log);
    ASSERT_EQ(log.rows.size(), 3u);
    // 100 ms to midnight and 50 after it. Without the date the time would seem to run backwards.
    EXPECT_EQ(log.rows[1].offset_ms, 150);
    EXPECT_EQ(log.rows[2].offset_ms, 100 + 86400000);  // 2024 is a leap year
    EXPECT_TRUE(log.problems.empty());

    // Parses into the same log again: three rows and one message show that the old contents were
    // replaced, not added to.
    LOGREAD_Parse("RxBt\n1\n2\n3\n", &log);
    ASSERT_EQ(log.rows.size(), 3u);
    EXPECT_EQ(log.rows[2].offset_ms, 2 * LOG_ROW_GAP_MS);
    EXPECT_EQ(log.problems,
              std::vector<std::string>{"1: no Time column: rows are played 100 ms apart"});
}

TEST_F(LogReader, PilotsTableAddsNamesAndReportsBadLines)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/cols.ini", "; mine\n[columns]\nVFAS = Volt2, Volt2\nEsc = Temp4, -\n"
                                  "Pos = GPS, GPS\nRxBt = Volt3, -\nBad = Volt1, FadesA\n"
                                  "Nope = Watts, -\nno equals sign\n[other]\nx = 1\n");
    std::vector<std::string> problems;
    LOGCOL_Load(dir + "/cols.ini", &problems);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "7: 'Volt1, FadesA' are values of different units, ignored",
                            "8: 'Watts, -' names no DEVO and DSM value, ignored",
                            "9: not a column line, ignored", "11: not a column line, ignored"}));
    // target[0] receives the DEVO value and target[1] the DSM one, 0 where there is none; index is
    // for channel columns.
    u8 target[2], index;
    struct Case {
        const char *name;
        u8 devo, dsm;
    } cases[] = {
        {"vfas", TELEM_DEVO_VOLT2, TELEM_DSM_VOLT2}, {"Esc", TELEM_DEVO_TEMP4, 0},
        {"Pos", LOGCOL_POSITION, LOGCOL_POSITION},
        {"RxBt", TELEM_DEVO_VOLT3, 0},  // the pilot's name comes first
        {"Tmp1", TELEM_DEVO_TEMP1, TELEM_DSM_TEMP},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LOGCOL_Find(c.name, target, &index), LOGCOL_TELEMETRY) << c.name;
        EXPECT_EQ(target[0], c.devo) << c.name;
        EXPECT_EQ(target[1], c.dsm) << c.name;
    }
    // A line refused while loading adds no name, not even for the half that was valid.
    EXPECT_EQ(LOGCOL_Find("Bad", target, &index), LOGCOL_UNKNOWN);
    EXPECT_EQ(LOGCOL_Find("Ch12", target, &index), LOGCOL_CHANNEL);
    // Channel indexes start at 0, so Ch12 is 11; there is no thirteenth.
    EXPECT_EQ(index, 11);
    EXPECT_EQ(LOGCOL_Find("Ch13", target, &index), LOGCOL_UNKNOWN);
}
}  // namespace
