#pragma once

#include "records/records.h"

#include <string_view>
#include <tuple>

namespace cv {

// One field of a record: its JSON key and the member that holds it. The
// reader and the writer both walk the same list, so a record's key order,
// key names and value types are stated once.
template <class Record, class Value>
struct Field {
    using value_type = Value;
    std::string_view key;
    Value Record::*member;
};

// Specialised for each record: `name` as errors give it and `fields` in
// writing order.
template <class Record>
struct RecordSchema;

template <>
struct RecordSchema<Token> {
    static constexpr std::string_view name = "struct Token";
    static constexpr std::tuple fields{
        Field{"token", &Token::token},
        Field{"expiresAt", &Token::expires_at},
        Field{"name", &Token::name},
        Field{"server", &Token::server},
    };
};

template <>
struct RecordSchema<Reply> {
    static constexpr std::string_view name = "struct Reply";
    static constexpr std::tuple fields{
        Field{"token", &Reply::token},
        Field{"expiresAt", &Reply::expires_at},
        Field{"name", &Reply::name},
    };
};

template <>
struct RecordSchema<T> {
    static constexpr std::string_view name = "struct T";
    static constexpr std::tuple fields{
        Field{"ticket", &T::ticket},
    };
};

template <>
struct RecordSchema<O> {
    static constexpr std::string_view name = "struct O";
    static constexpr std::tuple fields{
        Field{"url", &O::url},
    };
};

template <>
struct RecordSchema<Meta> {
    static constexpr std::string_view name = "struct Meta";
    static constexpr std::tuple fields{
        Field{"path", &Meta::path},
        Field{"etag", &Meta::etag},
        Field{"content_type", &Meta::content_type},
        Field{"stored_ms", &Meta::stored_ms},
        Field{"max_age", &Meta::max_age},
        Field{"swr", &Meta::swr},
        Field{"immutable", &Meta::immutable},
        Field{"cache_control", &Meta::cache_control},
    };
};

template <>
struct RecordSchema<Crash> {
    static constexpr std::string_view name = "struct Crash";
    static constexpr std::tuple fields{
        Field{"at", &Crash::at},
        Field{"version", &Crash::version},
        Field{"message", &Crash::message},
        Field{"source", &Crash::source},
    };
};

template <>
struct RecordSchema<Marker> {
    static constexpr std::string_view name = "struct Marker";
    static constexpr std::tuple fields{
        Field{"from", &Marker::from},
        Field{"to", &Marker::to},
        Field{"relaunch", &Marker::relaunch},
        Field{"at", &Marker::at},
    };
};

template <>
struct RecordSchema<Index> {
    static constexpr std::string_view name = "struct Index";
    static constexpr std::tuple fields{
        Field{"version", &Index::version},
        Field{"id", &Index::id},
        Field{"entries", &Index::entries},
    };
};

template <>
struct RecordSchema<Entry> {
    static constexpr std::string_view name = "struct Entry";
    static constexpr std::tuple fields{
        Field{"path", &Entry::path},
        Field{"sha256", &Entry::sha256},
        Field{"bytes", &Entry::bytes},
    };
};

} // namespace cv
