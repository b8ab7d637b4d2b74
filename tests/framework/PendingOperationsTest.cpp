// SPDX-License-Identifier: MIT
#include "framework/PendingOperations.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tamber::Framework {
namespace {

// An operation the test completes by hand; it writes its name into the journal when cancelled.
class NamedOperation final : public IDisposableAwaiter {
public:
    NamedOperation(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}

    bool IsCompleted() const override { return _completed; }
    void GetResult() override {}
    void OnCompleted(std::function<void()> continuation) override { _continuation = std::move(continuation); }
    void Dispose() override {
        _journal.push_back(_name);
        if (onDispose) {
            onDispose();
        }
    }
    void Complete() {
        _completed = true;
        if (auto continuation = std::exchange(_continuation, nullptr)) {
            continuation();
        }
    }

    std::function<void()> onDispose;

private:
    std::string _name;
    std::vector<std::string>& _journal;
    bool _completed = false;
    std::function<void()> _continuation;
};

// Runs are compared line by line, so cancelling must never depend on where objects happen to lie
// in memory.
TEST(PendingOperations, CancelsWhatIsStillPendingNewestFirst) {
    std::vector<std::string> journal;
    PendingOperations operations;
    std::vector<std::shared_ptr<NamedOperation>> kept;
    for (const char* name : {"first", "second", "third", "fourth"}) {
        kept.push_back(std::make_shared<NamedOperation>(name, journal));
        operations.Add(kept.back());
    }
    kept[1]->Complete();
    // One kept while the others are being cancelled goes too, after them.
    kept[0]->onDispose = [&] {
        kept.push_back(std::make_shared<NamedOperation>("late", journal));
        operations.Add(kept.back());
    };
    EXPECT_EQ(operations.size(), 3u);

    operations.CancelAll();

    EXPECT_EQ(journal, (std::vector<std::string>{"fourth", "third", "first", "late"}));
    EXPECT_EQ(operations.size(), 0u);
    kept[2]->Complete();  // a completion after the cancel finds nothing to change
    EXPECT_EQ(operations.size(), 0u);
}

}  // namespace
}  // namespace Tamber::Framework
