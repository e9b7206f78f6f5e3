/*
 * Reads a small tree of JSON files through readRecordFile and checks the two things a read
 * produces: the returned value, a record or null, and the lines left in traces. In these cases a
 * failed read gives null, and the options decide whether a trace goes with it.
 */
#include "shell/RecordFile.h"
#include "ContentFixture.h"

using talvi::Dynamic;

class RecordFiles : public ContentTree {};

TEST_F(RecordFiles, RecordOrNullWithOneLineNamingFileAndReason) {
    write("assets/data/ok.json", "{\"a\": 1}");
    write("assets/data/Upper.json", "{\"b\": 2}");
    write("assets/data/broken.json", "{\"a\": ");
    write("assets/data/list.json", "[1]");
    write("assets/data/empty.json", "");
    write("assets/data/null.json", "null");
    struct Case {
        const char* path;
        talvi::RecordFileOptions options;
        bool record;
        const char* reason; // nullptr: no trace
    } cases[] = {
        {"assets/data/ok.json", {}, true, nullptr},
        {"assets/data/upper.json", {}, true, nullptr}, // the case-insensitive match
        {"assets/data/missing.json", {}, false, nullptr},
        {"assets/data/missing.json", {.traceMissing = true}, false, "is not there"},
        {"assets/data/broken.json", {}, false, "is not JSON (line 1)"},
        {"assets/data/list.json", {}, false, "holds no record"},
        {"assets/data/empty.json", {}, false, "is not JSON"},
        {"assets/data/empty.json", {.emptyIsMissing = true}, false, nullptr},
        {"assets/data/null.json", {}, false, "holds no record"},
        {"assets/data/null.json", {.emptyIsMissing = true}, false, nullptr},
        {"assets/data/empty.json", {.emptyIsMissing = true, .traceEmpty = true}, false, "is empty or null"},
    };
    for (const auto& c : cases) {
        // The cases share traces, so lines left from an earlier case would break the count of one
        // below.
        traces.clear();
        Dynamic r = talvi::readRecordFile(c.path, "test", c.options);
        EXPECT_EQ(r.isObject(), c.record) << c.path;
        EXPECT_EQ(r.isNull(), !c.record) << c.path;
        if (c.reason) {
            // An assert, because traces[0] in the next checks does not exist when nothing was
            // traced.
            ASSERT_EQ(traces.size(), 1u) << c.path;
            EXPECT_NE(traces[0].find(std::string("test file ") + c.path), std::string::npos) << traces[0];
            EXPECT_NE(traces[0].find(c.reason), std::string::npos) << traces[0];
        } else {
            EXPECT_TRUE(traces.empty()) << c.path;
        }
    }
}
