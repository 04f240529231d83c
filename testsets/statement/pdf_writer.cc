#include "testsets/statement/pdf_writer.h"

#include <cassert>
#include <cmath>

namespace {

// Not written yet (an offset no object has: the header stands there).
constexpr std::size_t kUnwritten = 0;

}  // namespace

PdfWriter::PdfWriter() {
  // The comment of bytes above 127 tells programs that move files that this
  // one is binary.
  bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

int PdfWriter::reserve() {
  offsets_.push_back(kUnwritten);
  return static_cast<int>(offsets_.size());
}

void PdfWriter::write_object(int number, std::string_view body) {
  assert(number >= 1 && static_cast<std::size_t>(number) <= offsets_.size());
  assert(offsets_[number - 1] == kUnwritten);  // each object once
  offsets_[number - 1] = bytes_.size();
  bytes_ += std::to_string(number) + " 0 obj\n";
  bytes_ += body;
  bytes_ += "\nendobj\n";
}

void PdfWriter::write_stream(int number, std::string_view data) {
  std::string body = "<< /Length " + std::to_string(data.size()) + " >>\nstream\n";
  body += data;
  body += "\nendstream";
  write_object(number, body);
}

std::string PdfWriter::finish(int catalog, int info) && {
  const std::size_t table = bytes_.size();
  bytes_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n";
  // Each entry exactly 20 bytes, its end of line two.
  bytes_ += "0000000000 65535 f \n";
  for (const std::size_t offset : offsets_) {
    assert(offset != kUnwritten);  // every reserved object written
    const std::string digits = std::to_string(offset);
    assert(digits.size() <= 10);  // the table's field
    bytes_ += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
  }
  bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
            pdf_reference(catalog) + " /Info " + pdf_reference(info) + " >>\n";
  bytes_ += "startxref\n" + std::to_string(table) + "\n%%EOF\n";
  return std::move(bytes_);
}

std::string pdf_reference(int number) { return std::to_string(number) + " 0 R"; }

std::string pdf_number(double value) {
  // In hundredths, as an integer: no locale, and no "-0".
  const long long hundredths = std::llround(value * 100);
  std::string text = std::to_string(hundredths / 100);
  if (hundredths < 0 && hundredths > -100) text = "-0";
  const long long fraction = std::llabs(hundredths % 100);
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

std::string pdf_string(std::string_view bytes) {
  std::string text = "(";
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte <= 0x7E) {
      text += c;
    } else {
      text += '\\';
      for (const int shift : {6, 3, 0}) text += static_cast<char>('0' + ((byte >> shift) & 7));
    }
  }
  return text + ")";
}
