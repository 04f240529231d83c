/*
 * Builds a list of broken input files by taking the program's sample apart into lines and words,
 * changing one thing and joining it again, or by writing a one-instance file from scratch. A
 * common group covers the count line, the spacing and the line ends. A second group depends on
 * whether the format describes graphs or plain numbers and, for graphs, on whether the edges must
 * span. The helpers work on copies, so the sample's lines and words are unchanged for the next
 * entry.
 */
#include "testsets/package/invalid_inputs.h"

#include <cassert>

#include "judge/input_format.h"
#include "testsets/programs/judge_files.h"
#include "testsets/programs/registry.h"

namespace {

// The sample's lines, without their line ends.
std::vector<std::string> lines_of(std::string_view text) {
  // The text has to end in a line feed. Each step starts just past the last one found, so no empty
  // line is added at the end: "2\n5 6\n" gives "2" and "5 6".
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines, std::string_view line_end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(line_end);
  return text;
}

// The line's numbers' texts.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at <= line.size();) {
    // A space that is not found becomes the line's end, after which at is one past it and the loop
    // stops. An empty line gives one empty word, not none.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::string spaced(const std::vector<std::string>& words) {
  std::string line;
  // The words go in unchecked, which lets a caller carry an extra space inside a word to break the
  // spacing on purpose.
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

// The sample with its first instance's line made from words.
std::string with_first_instance(std::vector<std::string> lines, std::vector<std::string> words) {
  // Index 0 is the count line, so the first instance is at index 1.
  lines[1] = spaced(words);
  return joined(lines);
}

// The sample with one instance, its line line.
std::string one_instance(const std::string& line) { return joined({"1", line}); }

std::string repeated(std::string_view piece, std::uint32_t times) {
  std::string text;
  for (std::uint32_t k = 0; k < times; ++k) text += piece;
  return text;
}

}  // namespace

std::vector<InvalidInput> invalid_inputs(std::string_view program) {
  // The result is dereferenced without a check, so the program must be one that has an input
  // format.
  const InputFormat& format = *input_format_of(program);
  const std::vector<std::string> lines = lines_of(judge_text(program, "sample.in"));
  assert(lines.size() >= 2);  // the count line and an instance
  const std::vector<std::string> first = words_of(lines[1]);
  const std::string count = lines[0];
  const std::string sample = joined(lines);
  // The count is replaced at position 0 over its old length, so a sample of 2 instances claims 3,
  // then 1, while its lines stay the same. Where a new start is put in front, substr(count.size()
  // + 1) skips the old count and its line feed.
  std::vector<InvalidInput> inputs = {
      {"empty_file", "", "an empty file, without the count line"},
      {"count_above_lines",
       joined(lines).replace(0, count.size(), std::to_string(std::stoi(count) + 1)),
       "the count line gives one instance more than the file has"},
      {"count_below_lines",
       joined(lines).replace(0, count.size(), std::to_string(std::stoi(count) - 1)),
       "the count line gives one instance fewer than the file has"},
      {"count_past_limit", "65536\n" + sample.substr(count.size() + 1),
       "the count line gives 65536 instances, past the most, 65535"},
      {"leading_zero",
       with_first_instance(lines,
                           [&] {
                             // A first number 7 becomes 07: the value is unchanged and only its
                             // spelling is wrong.
                             auto words = first;
                             words[0] = "0" + words[0];
                             return words;
                           }()),
       "a number written with a leading zero"},
      {"double_space",
       with_first_instance(lines,
                           [&] {
                             auto words = first;
                             // spaced adds its own separator before this word, which makes two
                             // spaces. The first instance must therefore have at least two
                             // numbers.
                             words[1] = " " + words[1];
                             return words;
                           }()),
       "two spaces between two numbers"},
      {"tab_separator",
       sample.substr(0, count.size() + 1) + first[0] + "\t" + lines[1].substr(first[0].size() + 1) +
           "\n" + joined({lines.begin() + 2, lines.end()}),
       "a tab between two numbers"},
      {"trailing_space",
       with_first_instance(lines,
                           [&] {
                             // The space ends up after the last number and before the line feed
                             // that joined adds.
                             auto words = first;
                             words.back() += " ";
                             return words;
                           }()),
       "a space at the end of a line"},
      {"empty_line", count + "\n\n" + sample.substr(count.size() + 1),
       "an empty line where the first instance belongs"},
      {"no_final_line_end", sample.substr(0, sample.size() - 1),
       "the last line without its line feed"},
      {"crlf_line_ends", joined(lines, "\r\n"),
       "CR LF line ends, where every line ends in LF alone"},
  };
  const std::string max_size = std::to_string(format.max_size);
  if (format.shape == InputFormat::Shape::kGraph) {
    const std::string n = first[0];
    // The whole file is "1\n0\n": one instance with a vertex count and no edges, so no edge can
    // refer to a vertex that is not there.
    inputs.push_back({"vertex_count_zero", one_instance("0"), "a graph of 0 vertices"});
    inputs.push_back({"vertex_count_past_limit",
                      one_instance(std::to_string(format.max_size + 1) + " 1 1"),
                      "a graph of " + std::to_string(format.max_size + 1) +
                          " vertices, past the most, " + max_size});
    inputs.push_back({"vertex_zero",
                      with_first_instance(lines,
                                          [&] {
                                            auto words = first;
                                            // Word 0 is the vertex count, so word 1 is the first
                                            // end of the first edge.
                                            words[1] = "0";
                                            return words;
                                          }()),
                      "an edge's end 0, below the first vertex, 1"});
    inputs.push_back({"vertex_past_n",
                      with_first_instance(lines,
                                          [&] {
                                            auto words = first;
                                            // The end is worked out from this instance's own n,
                                            // not from the format's limit: in a graph of 4
                                            // vertices it becomes 5.
                                            words[1] = std::to_string(std::stoi(n) + 1);
                                            return words;
                                          }()),
                      "an edge's end n + 1, past the graph's last vertex, n"});
    if (format.endpoints == EndpointRule::kSpanning) {
      inputs.push_back({"edge_missing",
                        with_first_instance(lines,
                                            [&] {
                                              auto words = first;
                                              // An edge takes two words, so two are dropped. With
                                              // n = 4 the line has 1 + 3 * 2 = 7 words and keeps
                                              // 5, which is 2 edges.
                                              words.resize(words.size() - 2);
                                              return words;
                                            }()),
                        "a graph of n - 2 edges, where every graph has n - 1"});
      inputs.push_back({"edge_extra",
                        with_first_instance(lines,
                                            [&] {
                                              auto words = first;
                                              // Both ends are vertex 1, which exists in any graph
                                              // with a vertex, so the added words stay in range.
                                              // With n = 4 the line grows from 7 words to 9, which
                                              // is 4 edges.
                                              words.insert(words.end(), {"1", "1"});
                                              return words;
                                            }()),
                        "a graph of n edges, where every graph has n - 1"});
    } else {
      inputs.push_back({"edge_half",
                        with_first_instance(lines,
                                            [&] {
                                              auto words = first;
                                              // A complete line has an odd number of words, the
                                              // count and then pairs. Dropping one leaves the last
                                              // pair open: "3 1 2 2 3" becomes "3 1 2 2".
                                              words.pop_back();
                                              return words;
                                            }()),
                        "a last edge with one end"});
      // Repeating one edge passes the edge limit while the graph keeps 2 vertices. With a limit of
      // 3 the line is "2" and four times " 1 2".
      inputs.push_back({"edges_past_limit",
                        one_instance("2" + repeated(" 1 2", format.max_edges + 1)),
                        "a graph of " + std::to_string(format.max_edges + 1) +
                            " edges, past the most, " + std::to_string(format.max_edges)});
    }
  } else {
    // In this shape the line has no count of its own in front: each word is a value, so word 0 can
    // be changed like any other.
    const std::string max_value = std::to_string(format.max_value);
    inputs.push_back({"value_zero",
                      with_first_instance(lines,
                                          [&] {
                                            auto words = first;
                                            words[0] = "0";
                                            return words;
                                          }()),
                      "a number 0, below the least, 1"});
    inputs.push_back(
        {"value_past_limit",
         with_first_instance(lines,
                             [&] {
                               auto words = first;
                               words[0] = std::to_string(format.max_value + 1);
                               return words;
                             }()),
         "a number " + std::to_string(format.max_value + 1) + ", past the most, " + max_value});
    // The leading 1 and max_size more make one number too many: a limit of 3 gives "1 1 1 1". Each
    // value is 1, the least allowed, so only the length is at fault.
    inputs.push_back({"values_past_limit", one_instance("1" + repeated(" 1", format.max_size)),
                      "a line of " + std::to_string(format.max_size + 1) +
                          " numbers, past the most, " + max_size});
  }
  return inputs;
}
