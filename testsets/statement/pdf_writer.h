// A PDF file written object by object: each object's byte offset kept for
// the cross-reference table, which finish() writes with the trailer. Nothing
// in it depends on the time or the machine: the same objects give the same
// bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class PdfWriter {
 public:
  PdfWriter();

  // A number for an object written later (one that others refer to first).
  int reserve();

  // The object of that number, its body as PDF source ("<< /Type /Page ... >>").
  void write_object(int number, std::string_view body);

  // The object of that number as a stream of data, its bytes stored as they
  // are (no filter).
  void write_stream(int number, std::string_view data);

  // The file: the objects, the cross-reference table and the trailer naming
  // the catalog and the document's information dictionary. Every reserved
  // object must have been written.
  std::string finish(int catalog, int info) &&;

 private:
  std::string bytes_;
  std::vector<std::size_t> offsets_;  // of object number i + 1
};

// "n 0 R", a reference to object n.
std::string pdf_reference(int number);

// A number as PDF source, in at most two decimals, without trailing zeros.
std::string pdf_number(double value);

// Bytes as a PDF literal string: "(...)", with '(', ')' and '\' escaped and
// bytes outside printable ASCII written in octal.
std::string pdf_string(std::string_view bytes);
