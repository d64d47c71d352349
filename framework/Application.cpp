/*
 * Registers the framework's Application class with the runtime and supplies the functions its
 * record binds. Because the program has no windows, tray items or tooltips, most of those
 * functions do nothing or return an empty result, and the wait-style operations only sleep or
 * yield. The builder puts the record below Object and adds the table's entries, virtual operations
 * first and properties last. It then lists seven events that have no slot and declares four that
 * do, and attaches the iNotify interface through the private notification method. Class() builds
 * the record once; derived builders such as App's call it before building their own. The member
 * functions hold the menu bar and the version data behind the properties.
 */
#include "framework/Application.h"

#include <chrono>
#include <thread>
#include <tuple>

#include "framework/ClassRecord.h"
#include "framework/Exceptions.h"
#include "framework/MenuBar.h"
#include "framework/QuitRequest.h"
#include "framework/UIThread.h"
#include "framework/platform/Process.h"

namespace fw {

namespace {

// The base's virtual operations. The program has no windows, tray items or tooltips, so those
// operations have nothing to act on.
bool AddTrayItem(Object&, const Ref<Object>&) {
    // Reports that no tray item was added.
    return false;
}
// Zero or a negative wait returns at once; for example, 0 or -5 does not sleep at all.
void Pause(Integer milliseconds) {
    if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}
// No events are processed; the call only waits the given time.
void DoEvents(Object&, Integer milliseconds) {
    Pause(milliseconds);
}
void HideTooltip(Object&) {}
void NewDocument(Object&) {}
void OpenDocument(Object&, const Ref<FolderItem>&) {}
void RefreshMenuBar(Object&) {}
void RemoveTrayItem(Object&, const Ref<Object>&) {}
void ShowTooltip(Object&, const String&, Integer, Integer, bool) {}
void SleepCurrentThread(Object&, Integer milliseconds) {
    Pause(milliseconds);
}
// Every index is out of bounds because WindowCount is zero; for example, index 0 throws "There is
// no window at index 0."
Ref<Object> Window(Object&, Integer index) {
    throw OutOfBoundsException("There is no window at index " + std::to_string(index) + ".");
}
Integer WindowCount(Object&) {
    return 0;
}
void YieldToNextThread(Object&) {
    std::this_thread::yield();
}
void AddMenuHandler(Object&, const String&, void*) {}
void AddPollableObject(Object&, const Ref<Object>&) {}
void DependencyList(Object&) {}
void DoSingleEvent(Object&, bool) {}
void RemovePollableObject(Object&, const Ref<Object>&) {}
// The virtual operation forwards to the member, which stores the eight values in order.
void SetVersionData(Object& self, Integer major, Integer minor, Integer bug, Integer nonRelease,
                    Integer stage, const String& longVersion, const String& shortVersion,
                    const String& packageInfo) {
    static_cast<Application&>(self)._x_SetVersionData(major, minor, bug, nonRelease, stage,
                                                      longVersion, shortVersion, packageInfo);
}

// Non-virtual entries.
void CallFunctionWithExceptionHandling(Object&, void*) {}
void MacOSNotificationReceived(Object&, const String&, void*, void*) {}
void Exit(Object&) {}
void Init(Object&) {}
// A shared method with no receiver; it goes straight to the static setter.
void SetSupportsHiDPI(bool supported) {
    Application::_SetSupportsHiDPI(supported);
}

// By-name access to the menu bar.
Ref<MenuBar> ReadMenuBar(Object& self) {
    return static_cast<Application&>(self).MenuBar();
}
// By-name writes go through the member setter, so they too require the UI thread.
void WriteMenuBar(Object& self, const Ref<MenuBar>& menuBar) {
    static_cast<Application&>(self).MenuBar(menuBar);
}

using namespace application;

// Application's entries, in the order the record lists its methods: alphabetical, which for the
// virtual operations among them is also their order in the virtual table; then its properties.
constexpr std::tuple kEntries{
    Operation{&kAddTrayItem, "AddTrayItem", &AddTrayItem, ObjectsAre("TrayItem")},
    Operation{&kDoEvents, "DoEvents", &DoEvents},
    Operation{&kHideTooltip, "HideTooltip", &HideTooltip},
    Operation{&kNewDocument, "NewDocument", &NewDocument},
    Operation{&kOpenDocument, "OpenDocument", &OpenDocument},
    Operation{&kRefreshMenuBar, "RefreshMenuBar", &RefreshMenuBar},
    Operation{&kRemoveTrayItem, "RemoveTrayItem", &RemoveTrayItem, ObjectsAre("TrayItem")},
    Operation{&kShowTooltip, "ShowTooltip", &ShowTooltip},
    Operation{&kSleepCurrentThread, "SleepCurrentThread", &SleepCurrentThread},
    Operation{&kWindow, "Window", &Window, ObjectsAre("Window")},
    Operation{&kWindowCount, "WindowCount", &WindowCount},
    Operation{&kYieldToNextThread, "YieldToNextThread", &YieldToNextThread},
    Operation{&k_AddMenuHandler, "_AddMenuHandler", &AddMenuHandler},
    Operation{&k_AddPollableObject, "_AddPollableObject", &AddPollableObject,
              ObjectsAre("_Pollable")},
    Method{&k_CallFunctionWithExceptionHandling, "_CallFunctionWithExceptionHandling",
           &CallFunctionWithExceptionHandling, kPrivateMethod},
    Operation{&k_DependencyList, "_DependencyList", &DependencyList},
    Operation{&k_DoSingleEvent, "_DoSingleEvent", &DoSingleEvent},
    Method{&k_MacOSNotificationReceived, "_MacOSNotificationReceived", &MacOSNotificationReceived,
           kPrivateMethod},
    Operation{&k_RemovePollableObject, "_RemovePollableObject", &RemovePollableObject,
              ObjectsAre("_Pollable")},
    Method{&k_SetSupportsHiDPI, "_SetSupportsHiDPI", &SetSupportsHiDPI, kSharedMethod},
    Operation{&k_x_SetVersionData, "_x_SetVersionData", &SetVersionData,
              ParametersAre("Integer x5, String x3")},
    Method{&k__Exit, "__Exit", &Exit, kPrivateMethod},
    Method{&k__Init, "__Init", &Init, kPrivateMethod},
    Property<bool>{"AllowAutoQuit", {.stored = false}},
    Property<Ref<FolderItem>>{"ExecutableFile", {.stored = false, .assignable = false}},
    Property<Ref<MenuBar>, &ReadMenuBar, &WriteMenuBar>{"MenuBar", {.stored = false}},
    Property<Integer>{"MajorVersion", {.stored = false, .assignable = false}},
    Property<Integer>{"MinorVersion", {.stored = false, .assignable = false}},
    Property<Integer>{"BugVersion", {.stored = false, .assignable = false}},
    Property<Integer>{"NonReleaseVersion", {.stored = false, .assignable = false}},
    Property<Integer>{"StageCode", {.stored = false, .assignable = false}},
    Property<String>{"LongVersion", {.stored = false, .assignable = false}},
    Property<String>{"ShortVersion", {.stored = false, .assignable = false}},
    Property<String>{"PackageInfo", {.stored = false, .assignable = false}},
};

ClassRecord& BuildRecord() {
    // The base is Object, so Application's virtual table starts from Object's slots.
    ClassRecord& record = RuntimeNewClass(&Object::Class(), "Application");
    // Must precede AddEntries: the Operation rows number their slots after the ones copied here.
    RuntimeNewVtable(record);
    record.initHook = Init;
    record.exitHook = Exit;
    record.allocate = &Allocate<Application>;
    // The rows are appended in the table's order, so the virtual-table order follows the table's
    // alphabetical order.
    AddEntries(record, "Application", kEntries);

    // The framework raises only four of the events; nothing can bind the others.
    for (const char* event : {"Activate", "AppearanceChanged", "CancelClose", "Close", "Deactivate",
                              "EnableMenuItems", "HandleAppleEvent"}) {
        // These entries have a null handler, so EventEntry::Bound is false, and EventSlot::Entry
        // never finds them; any Handle call for one throws.
        record.events.push_back({event, nullptr, &record});
    }
    // These are declared with a slot but unbound; a derived record binds them with Handle, as App
    // does for three of them.
    kNewDocumentEvent.Declare(record, "NewDocument");
    kOpenEvent.Declare(record, "Open");
    kOpenDocumentEvent.Declare(record, "OpenDocument");
    kUnhandledExceptionEvent.Declare(record, "UnhandledException");

    const ClassRecord& notify = DefineClass("_MacOSDistributedNotifications.iNotify", nullptr);
    // The interface's single operation is the private _MacOSNotificationReceived slot, which this
    // record binds to a no-op.
    record.interfaces.push_back({&notify, {&k_MacOSNotificationReceived}});
    return record;
}

} // namespace

const ClassRecord& Application::Class() {
    // Built on the first call only, and shared by every later caller.
    static const ClassRecord& record = BuildRecord();
    return record;
}

Application::Application(const ClassRecord& record) : Object(record) {}

Application::~Application() = default;

Ref<FolderItem> Application::ExecutableFile() const {
    // Each call makes a new FolderItem from the executable's path.
    return New<FolderItem>(platform::ExecutablePath());
}

Ref<fw::MenuBar> Application::MenuBar() const {
    // The stored reference is cast back to MenuBar without a check; the setter below stores what
    // it is given as a MenuBar reference.
    return Ref<fw::MenuBar>(static_cast<fw::MenuBar*>(menuBar_.Get()));
}

void Application::MenuBar(const Ref<fw::MenuBar>& menuBar) {
    // Throws off the UI thread before the stored bar changes.
    RequireUIThread();
    menuBar_ = menuBar;
}

void Application::Quit(int exitCode) {
    // Asks the runtime to quit with this exit code rather than ending the process here.
    RuntimeRequestQuit(exitCode);
}

// The record lists the version properties as not assignable by name; these fields receive their
// values here.
void Application::_x_SetVersionData(Integer major, Integer minor, Integer bug, Integer nonRelease,
                                    Integer stage, const String& longVersion,
                                    const String& shortVersion, const String& packageInfo) {
    majorVersion_ = major;
    minorVersion_ = minor;
    bugVersion_ = bug;
    nonReleaseVersion_ = nonRelease;
    stageCode_ = stage;
    longVersion_ = longVersion;
    shortVersion_ = shortVersion;
    packageInfo_ = packageInfo;
}

} // namespace fw
