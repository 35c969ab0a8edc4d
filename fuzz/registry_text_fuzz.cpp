// The registry file reader on any file, and the writer it is paired with: what was
// read from any file, written and read again, is read completely and as the same
// document, and writing that gives the same text.

#include "fuzz/fuzz_check.h"
#include "platform/registry_text.h"

namespace {

bool SameValues(const corvane::RegistryValue& a, const corvane::RegistryValue& b) {
    return a.name == b.name && a.type == b.type && a.data == b.data && a.number == b.number;
}

bool SameDocuments(const corvane::RegistryDocument& a, const corvane::RegistryDocument& b) {
    if (a.keys.size() != b.keys.size())
        return false;
    for (std::size_t k = 0; k < a.keys.size(); ++k) {
        const corvane::RegistryKey& keyA = a.keys[k];
        const corvane::RegistryKey& keyB = b.keys[k];
        if (keyA.path != keyB.path || keyA.values.size() != keyB.values.size())
            return false;
        for (std::size_t v = 0; v < keyA.values.size(); ++v) {
            if (!SameValues(keyA.values[v], keyB.values[v]))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvane;
    const RegistryParse parse = ParseRegistryFile(fuzz::AsText(data, size));
    for (const RegistryKey& key : parse.document.keys) {
        FUZZ_CHECK(parse.document.FindKey(key.path) == &key);
        for (const RegistryValue& value : key.values)
            FUZZ_CHECK(key.FindValue(value.name) == &value);
    }

    const std::string written = FormatRegistryText(parse.document);
    const RegistryParse again = ParseRegistryFile(written);
    FUZZ_CHECK(again.complete);
    FUZZ_CHECK(SameDocuments(again.document, parse.document));
    FUZZ_CHECK(FormatRegistryText(again.document) == written);
    return 0;
}
