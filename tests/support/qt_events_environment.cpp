// The application object that test programs without windows need for sockets and timers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

namespace topband::testing {
namespace {

// Test programs without windows have no application object; sockets and timers need one.
class QtEventsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) application_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "topband-tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const qtEvents = ::testing::AddGlobalTestEnvironment(new QtEventsEnvironment);

}  // namespace

}  // namespace topband::testing
