// Every class record the program defines, written out field by field and compared with the dump
// committed beside this test: a change to how records are built must leave them as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "framework/Application.h"
#include "framework/Array.h"
#include "framework/BinaryStream.h"
#include "framework/ClassRecord.h"
#include "framework/Delegate.h"
#include "framework/FileType.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/MenuBar.h"
#include "framework/MenuItem.h"
#include "framework/Mutex.h"
#include "framework/OpenDialog.h"
#include "framework/QuitMenuItem.h"

namespace {

using fw::ClassRecord;

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// Each attribute goes on its own line, indented under the method or property whose line it
// continues; the caller ends the last one with the newline.
void DumpAttributes(std::ostream& out, const fw::AttributeTable& attributes) {
    for (const auto& attribute : attributes) {
        out << "\n      attribute " << attribute.name << " = " << attribute.value;
    }
}

// The name of the method whose function is `function`, which is how an interface names its
// operations without an address.
std::string MethodNamed(const ClassRecord& record, const fw::SlotBase* function) {
    // The first method whose function is the same slot object wins; the name and signature are
    // joined with no space between them.
    for (const auto& method : record.methods) {
        if (method.function == function) {
            return method.name + method.signature;
        }
    }
    // An operation with no matching method still gets a line, so the dump stays comparable instead
    // of stopping.
    return "(not a method of the record)";
}

// Every line a record writes after its "class " line is indented, which is what lets ByRecord
// split a dump back into records by that prefix alone.
void Dump(std::ostream& out, const ClassRecord& record) {
    out << "class " << record.name << "\n";
    out << "  base " << (record.base != nullptr ? record.base->name : "(none)") << "\n";
    out << "  instance size " << record.instanceSize << "\n";
    // Hooks and the allocator are told only as present or absent, so the dump holds no addresses.
    out << "  init hook " << YesNo(record.initHook != nullptr) << ", exit hook "
        << YesNo(record.exitHook != nullptr) << ", allocator " << YesNo(record.allocate != nullptr)
        << "\n";
    // The index is the slot number; Bound asks whether this record, not its base, has a function
    // for that slot.
    for (std::size_t i = 0; i < record.vtable.size(); ++i) {
        const auto& operation = record.vtable[i];
        out << "  vtable " << i << " " << operation.name << "(" << operation.parameters
            << ") declared by " << operation.declaredBy << ", bound "
            << YesNo(operation.slot->Bound(record)) << "\n";
    }
    for (const auto& method : record.methods) {
        out << "  method " << method.name << " " << method.signature;
        // A method tied to a slot is checked in two steps: the index must be in range before the
        // vtable is read, and that entry must point at the method's own function, else the
        // mismatch is written.
        if (method.slot) {
            const bool same = *method.slot < record.vtable.size() &&
                              record.vtable[*method.slot].slot == method.function;
            out << ", slot " << *method.slot << (same ? "" : " (another slot's function)");
        }
        out << (method.isPublic ? ", public" : ", private") << (method.shared ? ", shared" : "")
            << ", bound " << YesNo(method.function != nullptr && method.function->Bound(record));
        DumpAttributes(out, method.attributes);
        out << "\n";
    }
    for (const auto& event : record.events) {
        // An event with no handler is "never raised"; one whose owner is another record was listed
        // there and reached this record's list from it.
        out << "  event " << event.name << ", "
            << (event.handler == nullptr ? "never raised" : (event.Bound() ? "bound" : "unbound"))
            << (event.owner == &record ? "" : " (listed by another record)") << "\n";
    }
    for (const auto& property : record.properties) {
        out << "  property " << property.name << " " << property.type << ", stored "
            << YesNo(property.stored) << (property.isPublic ? ", public" : ", private")
            << ", assignable " << YesNo(property.assignable) << ", reader "
            << YesNo(property.read != nullptr) << ", writer " << YesNo(property.write != nullptr);
        DumpAttributes(out, property.attributes);
        out << "\n";
    }
    // Interface operations are slot pointers, so each is written by the name of the method that
    // uses it.
    for (const auto& entry : record.interfaces) {
        out << "  interface " << entry.interface->name << "\n";
        for (const fw::SlotBase* operation : entry.operations) {
            out << "    operation " << MethodNamed(record, operation) << "\n";
        }
    }
}

// A record after its bases, and the interfaces it implements after it, each once.
void Collect(const ClassRecord& record, std::vector<const ClassRecord*>& records) {
    // A record reached from several roots is dumped once, where it was first reached: Object comes
    // first, so MenuItem's later walk down to Object stops here.
    if (std::find(records.begin(), records.end(), &record) != records.end()) {
        return;
    }
    // Bases are collected before the record, so every class appears after all of its bases.
    if (record.base != nullptr) {
        Collect(*record.base, records);
    }
    records.push_back(&record);
    for (const auto& entry : record.interfaces) {
        Collect(*entry.interface, records);
    }
}

std::string DumpAll() {
    std::vector<const ClassRecord*> records;
    // These roots and their order fix the dump's order; a record that none of them reaches through
    // bases or interfaces is not dumped at all.
    for (const ClassRecord* record : {
             &fw::Object::Class(),
             &fw::ArrayClass(),
             &fw::BinaryStream::Class(),
             &fw::DelegateObject::Class(),
             &fw::FileType::Class(),
             &fw::FolderItem::Class(),
             &fw::MemoryBlock::Class(),
             &fw::Mutex::Class(),
             &fw::OpenDialog::Class(),
             &fw::Application::Class(),
             &fw::MenuItem::Class(),
             &fw::MenuBar::Class(),
             &fw::QuitMenuItem::Class(),
             &pindrel::App::__Lookup(),
             &pindrel::MenuBar1::__Lookup(),
         }) {
        // Reordering this list reorders the dump and fails the test even when every record is
        // unchanged.
        Collect(*record, records);
    }
    std::ostringstream out;
    for (const ClassRecord* record : records) {
        Dump(out, *record);
    }
    return out.str();
}

// A dump's lines record by record, each record under its class's name, in the dump's order.
using RecordLines = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A new group starts at each "class " line; every line, that one included, goes into the current
// group.
RecordLines ByRecord(const std::string& text) {
    RecordLines records;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("class ")) {
            // Six characters are cut, the length of "class ", leaving the record's name.
            records.push_back({line.substr(6), {}});
        } else if (records.empty()) {
            // Lines before any class line, which Dump never writes, are kept under their own
            // heading rather than dropped.
            records.push_back({"(before the first class)", {}});
        }
        records.back().second.push_back(line);
    }
    return records;
}

const std::vector<std::string>* LinesOf(const RecordLines& records, const std::string& name) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const auto& record) { return record.first == name; });
    return found != records.end() ? &found->second : nullptr;
}

TEST(ClassRecordDump, EveryRecordIsWhatTheCommittedDumpSays) {
    // The file is read in binary, so its line ends must be the bare "\n" that Dump writes for the
    // two texts to match.
    const std::string golden = PINDREL_CLASS_RECORDS;
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << golden;
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    const std::string actual = DumpAll();
    // On a match nothing is written beside the binary.
    if (actual == expected) {
        return;
    }

    // The whole dump goes beside the test binary, for a diff; the message names the records that
    // differ and shows the first lines of each that do.
    const std::string written = PINDREL_CLASS_RECORDS_ACTUAL;
    // The dump is written before the differences are worked out, so it is there whatever the
    // message says.
    std::ofstream(written, std::ios::binary) << actual;
    const RecordLines committed = ByRecord(expected);
    const RecordLines built = ByRecord(actual);
    // Built records come first in their dump order, then records found only in the committed dump,
    // so a record that disappears is reported too.
    std::vector<std::string> everyRecord;
    for (const auto& record : built) {
        everyRecord.push_back(record.first);
    }
    for (const auto& record : committed) {
        if (LinesOf(built, record.first) == nullptr) {
            everyRecord.push_back(record.first);
        }
    }
    std::string names;
    std::ostringstream message;
    for (const std::string& name : everyRecord) {
        const std::vector<std::string>* want = LinesOf(committed, name);
        const std::vector<std::string>* got = LinesOf(built, name);
        if (want != nullptr && got != nullptr && *want == *got) {
            continue;
        }
        names += (names.empty() ? "" : ", ") + name;
        message << "class " << name << ":\n";
        // A record missing on one side gets one line saying which side has it, and no line
        // comparison.
        if (want == nullptr || got == nullptr) {
            message << (want == nullptr ? "  only in the built dump\n"
                                        : "  not in the built dump\n");
            continue;
        }
        int shown = 0;
        for (std::size_t i = 0; i < std::max(want->size(), got->size()) && shown < 5; ++i) {
            const std::string* wanted = i < want->size() ? &(*want)[i] : nullptr;
            const std::string* found = i < got->size() ? &(*got)[i] : nullptr;
            // Past the end of the shorter record, the missing side is shown as "(end of record)".
            if (wanted == nullptr || found == nullptr || *wanted != *found) {
                message << "  - " << (wanted ? *wanted : "(end of record)") << "\n  + "
                        << (found ? *found : "(end of record)") << "\n";
                ++shown;
            }
        }
    }
    // ADD_FAILURE records the failure with the full message; the test ends here anyway.
    ADD_FAILURE() << "The records of " << names << " differ from " << golden
                  << " (- committed, + built):\n"
                  << message.str() << "The whole dump is in " << written
                  << "; copy it over the committed one only for a change meant to alter a record.";
}

} // namespace
