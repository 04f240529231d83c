// Fields of a setter's YAML metadata set in place: the value's bytes
// replaced, a missing field added to its mapping, every other byte kept.
#include "testsets/package/metadata_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs edit_yaml_fields on short YAML texts and compares the whole result byte for byte, so a lost
// comment or a changed indent fails like a wrong value. One test walks a table of edits that
// succeed, the other a list of texts that must be refused. The call edits its first argument in
// place, so each round works on a fresh copy.
struct EditCase {
  const char* what;
  std::string before;
  // Each edit is a path of keys, outermost first, then the YAML text to write, with any quotes it
  // needs: "\"Ann\"" lands quoted, "public domain" bare.
  std::vector<FieldEdit> edits;
  std::string after;
};

TEST(MetadataEdit, SetsEachFieldAndKeepsEveryOtherByte) {
  // In the CR LF case the last line has no line end, so the edit must supply one before appending
  // credits.
  const EditCase cases[] = {
      {"a value replaced, comments and order kept",
       "# mine\nname: \"My Tree\"  # title\nlimits:\n    memory: 1024   # MiB\n    time_limit: 9\n",
       {{{"limits", "time_limit"}, "5"}},
       "# mine\nname: \"My Tree\"  # title\nlimits:\n    memory: 1024   # MiB\n    time_limit: "
       "5\n"},
      {"a field added to its mapping, at its keys' indent",
       "limits:\n    memory: 1024\nname: x\n",
       {{{"limits", "time_limit"}, "5"}},
       "limits:\n    memory: 1024\n    time_limit: 5\nname: x\n"},
      {"a mapping added at the end, the file's CR LF kept",
       "name: x\r\nlicense: cc0",
       {{{"credits", "authors"}, "\"Ann\""}, {{"license"}, "public domain"}},
       "name: x\r\nlicense: public domain\r\ncredits:\r\n  authors: \"Ann\"\r\n"},
      {"an empty value given after its colon",
       "author:\nsource: s\n",
       {{{"author"}, "\"Bob\""}},
       "author: \"Bob\"\nsource: s\n"},
      {"a quoted value and a flow mapping's value replaced",
       "source: 'old'\nlimits: {memory: 5}\n",
       {{{"source"}, "\"new\""}, {{"limits", "memory"}, "7"}},
       "source: \"new\"\nlimits: {memory: 7}\n"},
      {"a key that is only alike is not the field",
       "n_input_2: 1\nn_input: 72\n",
       {{{"n_input"}, "74"}},
       "n_input_2: 1\nn_input: 74\n"},
      {"letters of several bytes before the field",
       "name: \"Árvore ∂\"\nn_input: 72\n",
       {{{"n_input"}, "73"}},
       "name: \"Árvore ∂\"\nn_input: 73\n"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.before;
    std::string error;
    EXPECT_TRUE(edit_yaml_fields(text, c.edits, &error)) << error;
    EXPECT_EQ(text, c.after);
  }
}

TEST(MetadataEdit, RefusesWhatIsNoMappingAndLeavesItAsItWas) {
  // A sequence, a text that does not parse, and a root mapping in flow style, which lacks the
  // field; above, a nested flow mapping only has an existing value replaced.
  for (const std::string& before :
       {std::string("- a\n- b\n"), std::string("name: [unclosed\n"), std::string("{a: 1}\n")}) {
    SCOPED_TRACE(before);
    std::string text = before;
    std::string error;
    EXPECT_FALSE(edit_yaml_fields(text, {{{"limits", "memory"}, "7"}}, &error));
    // The string starts empty, so any message came from this call.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(text, before);
  }
}

}  // namespace
