/*
 * Registers the program's App class, which sits below Application, with the framework's runtime. A
 * builder makes App's class record. It lists App's entries after Application's, binds three of
 * Application's events to the same trampolines its virtual operations use, and keeps one of the
 * base's interfaces. Each trampoline casts the receiving Object to App and forwards the call to
 * the matching member. __Lookup runs the builder on its first call only. global::App fetches the
 * running application object and checks it against that record.
 */
#include "app/App.h"

#include <tuple>

#include "framework/Runtime.h"

namespace pindrel {

using fw::Object;
using fw::Ref;

namespace {

// Unchecked downcast: the functions below are bound in App's record, whose allocate makes App
// objects.
App& AsApp(Object& self) {
    return static_cast<App&>(self);
}

void CallOpenDocument(Object& self, const Ref<fw::FolderItem>& item) {
    AsApp(self).Event_OpenDocument(item);
}
void CallNewDocument(Object& self) {
    AsApp(self).Event_NewDocument();
}
void CallOpen(Object& self) {
    AsApp(self).Event_Open();
}
bool CallIsEventImplemented(Object& self, const fw::String& eventName) {
    return AsApp(self).IsEventImplemented(eventName);
}
void CallConstructor(Object& self) {
    AsApp(self).Constructor();
}

Ref<fw::Mutex> ReadMyMutex(Object& self) {
    return AsApp(self).MyMutex;
}

void WriteMyMutex(Object& self, const Ref<fw::Mutex>& mutex) {
    AsApp(self).MyMutex = mutex;
}

// App's entries, in the order the record lists its methods after Application's; then its
// property, after Application's.
constexpr std::tuple kEntries{
    fw::Operation{&app::kEvent_OpenDocument, "Event_OpenDocument", &CallOpenDocument},
    fw::Operation{&app::kEvent_NewDocument, "Event_NewDocument", &CallNewDocument},
    fw::Operation{&app::kEvent_Open, "Event_Open", &CallOpen},
    fw::Method{&app::kIsEventImplemented, "IsEventImplemented", &CallIsEventImplemented,
               fw::kPrivateMethod},
    fw::Operation{&app::kConstructor, "Constructor", &CallConstructor},
    fw::Property<Ref<fw::Mutex>, &ReadMyMutex, &WriteMyMutex>{"MyMutex"},
};

fw::ClassRecord& BuildRecord() {
    const fw::ClassRecord& base = fw::Application::Class();
    fw::ClassRecord& record = fw::RuntimeNewClass(&base, "App");
    // App adds one field, MyMutex, so its instance is the base's size plus one Ref; for example, a
    // base of 64 bytes and an 8-byte Ref give 72.
    record.instanceSize = base.instanceSize + sizeof(Ref<fw::Mutex>);
    record.initHook = nullptr;
    // Releases MyMutex when the object exits.
    record.exitHook = &App::__Exit;
    // A derived record inherits no allocator, so App names its own.
    record.allocate = &fw::Allocate<App>;

    // Must come before AddEntries, because each Operation row appends its slot after the base's
    // slots already copied here.
    fw::RuntimeNewVtable(record);
    fw::AddEntries(record, "App", kEntries);

    // Handle throws RuntimeException unless the record's event table lists the event;
    // RuntimeNewClass copies the base's events unbound, so these three are found.
    fw::application::kNewDocumentEvent.Handle(record, &CallNewDocument);
    fw::application::kOpenEvent.Handle(record, &CallOpen);
    fw::application::kOpenDocumentEvent.Handle(record, &CallOpenDocument);

    // Of Application's interfaces, only the entry with this name is carried over, together with
    // its operation slots.
    for (const auto& entry : base.interfaces) {
        if (entry.interface->name == "_MacOSDistributedNotifications.iNotify") {
            record.interfaces.push_back(entry);
        }
    }
    return record;
}

} // namespace

App::App(const fw::ClassRecord& record) : fw::Application(record) {}

const fw::ClassRecord& App::__Lookup() {
    // Published only once the builder has filled it in.
    static const fw::ClassRecord& record = BuildRecord();
    return record;
}

// Forces the record to be built now rather than at the first lookup.
void App::__ctblinit() {
    __Lookup();
}

void App::Constructor() {}

bool App::IsEventImplemented(const fw::String& eventName) {
    // Holds a reference to the receiver for the duration of the runtime query.
    const Ref<App> self(this);
    const fw::String name = eventName;
    // A pending runtime exception is raised before the event table is consulted, so no answer is
    // given while one is outstanding.
    if (fw::RuntimeExceptionPending()) {
        std::rethrow_exception(fw::RuntimeTakePendingException());
    }
    return fw::_RuntimeIsEventHandled(self, "App", name.CString(), true);
}

// Drops the mutex reference when the object exits.
void App::__Exit(Object& self) {
    AsApp(self).MyMutex.Reset();
}

namespace global {

Ref<pindrel::App> App() {
    const Ref<Object> object = fw::_GetAppObject();
    // CheckCast throws IllegalCastException if the application object is of another class, and
    // returns nil for nil; debug builds also check the C++ type.
    return fw::CheckCast<pindrel::App>(object, pindrel::App::__Lookup());
}

} // namespace global

} // namespace pindrel
