/*
 * Keeps one process-wide, mutex-guarded record of the registrations opened and the types they
 * reported. The constructor claims a unique name and Record files each type under it. Run and
 * ReflectedTypes return copies, so callers hold no reference into vectors that another thread may
 * be growing.
 */
#include "platform/runtime/Registration.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine {

namespace {

struct Records {
    std::mutex mutex;
    std::vector<std::string> run;
    std::vector<Registration::Reflected> reflected;
};

Records& State() {
    // Built on the first call, so a registration opened during static initialisation already finds
    // it ready.
    static Records records;
    return records;
}

}  // namespace

Registration::Registration(std::string name) : name_(std::move(name)) {
    Records& records = State();
    std::lock_guard lock(records.mutex);
    if (std::find(records.run.begin(), records.run.end(), name_) != records.run.end()) {
        throw std::logic_error(fmt::format("the registration \"{}\" runs twice", name_));
    }
    // The name counts as run from here, before any type is recorded under it.
    records.run.push_back(name_);
}

void Registration::Record(std::string_view spelling, std::type_index type) {
    Records& records = State();
    std::lock_guard lock(records.mutex);
    records.reflected.push_back(Reflected{name_, std::string(spelling), type});
}

bool Registration::HasRun(std::string_view name) {
    Records& records = State();
    std::lock_guard lock(records.mutex);
    return std::find(records.run.begin(), records.run.end(), name) != records.run.end();
}

std::vector<std::string> Registration::Run() {
    Records& records = State();
    std::lock_guard lock(records.mutex);
    return records.run;
}

std::vector<Registration::Reflected> Registration::ReflectedTypes() {
    Records& records = State();
    std::lock_guard lock(records.mutex);
    return records.reflected;
}

}  // namespace Engine
