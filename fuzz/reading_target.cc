// Fuzz target for the reading operations: the input is a small script of
// operations and the bytes of a file; each operation is made on the buffered
// reader and on the plain model, and their results, their error codes and the
// number of bytes consumed must agree after every step.
//
// Input layout: a layout byte (high bit set: the file starts with blanks that
// put the script's bytes across the first buffer boundary, the low seven bits
// shifting it), a count of operations, the operations (each byte modulo 6:
// read_int, at_eoln, seek_eoln, finish_line, read_int_before_eoln,
// read_ints_before_eoln for at most 1 + the byte / 6 numbers), then the
// file's bytes.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "fuzz/reference_reader.h"
#include "common/text_file.h"

namespace {

TextFile file;
std::string content;

enum Operation : std::uint8_t {
  kReadInt,
  kAtEoln,
  kSeekEoln,
  kFinishLine,
  kReadIntBeforeEoln,
  kReadIntsBeforeEoln,
  kOperationCount
};

// How many bytes of the file the buffered reader has consumed.
std::size_t consumed(const TextFile& f) {
  const off_t taken = ::lseek(static_cast<int>(f.handle), 0, SEEK_CUR);
  return static_cast<std::size_t>(taken) -
         static_cast<std::size_t>(f.read_end - f.read_pos);
}

void check_buffer_window(const TextFile& f) {
  if (f.read_pos < f.buffer || f.read_end < f.read_pos ||
      f.read_end > f.buffer + kFileBufferSize) {
    fuzz_failure("read window outside the buffer");
  }
}

// The count of numbers and the numbers given, mixed into one word.
std::uint64_t numbers_result(int count, const std::uint32_t* values) {
  std::uint64_t mixed = static_cast<std::uint64_t>(count);
  for (int k = 0; k < count; ++k) mixed = (mixed * 0x9E3779B97F4A7C15u) ^ values[k];
  return mixed;
}

// Makes one operation on both readers; false once an error stops the run.
// most is the largest count a many-at-a-time operation asks for.
bool step(Operation operation, int most, ReferenceReader& model) {
  std::uint64_t got = 0;
  std::uint64_t expected = 0;
  switch (operation) {
    case kReadInt:
      got = read_int(file);
      expected = model.read_int();
      break;
    case kAtEoln:
      got = at_eoln(file);
      expected = model.at_eoln();
      break;
    case kSeekEoln:
      got = seek_eoln(file);
      expected = model.seek_eoln();
      break;
    case kFinishLine:
      finish_line(file);
      model.finish_line();
      break;
    case kReadIntBeforeEoln: {
      // A number is told from the line's end by the bit above its 32.
      std::uint32_t value = 0;
      if (read_int_before_eoln(file, value)) got = std::uint64_t{1} << 32 | value;
      if (!model.seek_eoln()) expected = std::uint64_t{1} << 32 | model.read_int();
      break;
    }
    case kReadIntsBeforeEoln: {
      std::uint32_t values[64];
      got = numbers_result(read_ints_before_eoln(file, values, most), values);
      int model_count = 0;
      while (model_count < most && model.error == 0 && !model.seek_eoln()) {
        values[model_count++] = model.read_int();
      }
      expected = numbers_result(model_count, values);
      break;
    }
    case kOperationCount:
      break;
  }
  if (io_result != model.error) fuzz_failure("error codes differ");
  if (io_result != 0) {
    io_result = 0;
    return false;
  }
  if (got != expected) fuzz_failure("results differ");
  check_buffer_window(file);
  if (consumed(file) != model.position) fuzz_failure("positions differ");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start_harness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t layout = data[0];
  const std::size_t operation_count = std::min<std::size_t>(data[1], size - 2);
  const std::uint8_t* operations = data + 2;
  const std::uint8_t* bytes = operations + operation_count;
  const std::size_t byte_count = size - 2 - operation_count;

  // A run-time error here is a crash: the exception is caught by nobody.
  const ScopedRunTimeErrorTrap trap;
  content.clear();
  if (layout & 0x80) content.assign(kFileBufferSize - 128 + (layout & 0x7F), ' ');
  content.append(reinterpret_cast<const char*>(bytes), byte_count);
  write_input_file("reading.txt", reinterpret_cast<const std::uint8_t*>(content.data()),
                   content.size());

  open_for_reading(file, "reading.txt");
  if (io_result != 0) fuzz_failure("cannot open the file");
  ReferenceReader model{content};
  for (std::size_t k = 0; k < operation_count; ++k) {
    const int most = 1 + operations[k] / kOperationCount;
    if (!step(static_cast<Operation>(operations[k] % kOperationCount), most, model)) break;
  }
  close_file(file);
  if (io_result != 0) fuzz_failure("cannot close the file");
  return 0;
}
