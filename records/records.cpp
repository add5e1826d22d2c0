#include "records/records.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace cv {

Result<Token> read_token(std::string_view text) { return read_record<Token>(text); }
Result<Reply> read_reply(std::string_view text) { return read_record<Reply>(text); }
Result<T> read_t(std::string_view text) { return read_record<T>(text); }
Result<O> read_o(std::string_view text) { return read_record<O>(text); }
Result<Meta> read_meta(std::string_view text) { return read_record<Meta>(text); }
Result<Crash> read_crash(std::string_view text) { return read_record<Crash>(text); }
Result<Marker> read_marker(std::string_view text) { return read_record<Marker>(text); }
Result<Index> read_index(std::string_view text) { return read_record<Index>(text); }
Result<Entry> read_entry(std::string_view text) { return read_record<Entry>(text); }

std::string write_token(const Token& record) { return write_record(record); }
std::string write_reply(const Reply& record) { return write_record(record); }
std::string write_t(const T& record) { return write_record(record); }
std::string write_o(const O& record) { return write_record(record); }
std::string write_meta(const Meta& record) { return write_record(record); }
std::string write_crash(const Crash& record) { return write_record(record); }
std::string write_marker(const Marker& record) { return write_record(record); }
std::string write_index(const Index& record) { return write_record(record); }
std::string write_entry(const Entry& record) { return write_record(record); }

} // namespace cv
