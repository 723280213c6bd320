// The recording side of metafiles: a recording context appends one
// standard metafile record per call.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"

namespace gdi {

struct Recording {
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    std::vector<std::uint8_t> records;  // after the 18-byte header
    std::vector<const void*> slots;     // the object table: handle or null
    std::size_t slotsUsedMax = 0;
    std::uint32_t largestRecordWords = 0;
};

// One record's parameters, in file order, built up and then appended.
class RecordBuilder {
  public:
    explicit RecordBuilder(std::uint16_t function) : function_(function) {}
    RecordBuilder& word(int value);
    RecordBuilder& dword(std::uint32_t value);
    // Bytes, padded to a whole word.
    RecordBuilder& bytes(const void* data, std::size_t size);
    void appendTo(Dc& dc) const;

  private:
    std::uint16_t function_;
    std::vector<std::uint16_t> words_;
};

// A record of 16-bit parameters only, given in file order.
void recordWords(Dc& dc, std::uint16_t function, std::initializer_list<int> words);
// Puts the object into the recording's table (with its creation record) on
// first use and records its selection. False when the table is full.
bool recordSelectObject(Dc& dc, const void* object);
// The finished metafile bytes: header, records, end record.
std::vector<std::uint8_t> finishRecording(const Recording& recording);

}  // namespace gdi
