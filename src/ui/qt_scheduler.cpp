#include "ui/qt_scheduler.h"

QtScheduler::~QtScheduler() {
  for (auto& [id, entry] : timers_) {
    entry->timer->stop();
  }
}

void QtScheduler::StartTimer(int id, int periodMs, Callback callback) {
  StopTimer(id);
  auto entry = std::make_shared<Entry>();
  entry->timer = std::make_unique<QTimer>();
  entry->timer->setTimerType(Qt::CoarseTimer);
  entry->callback = std::move(callback);
  // The entry stays alive through its own callback even when the callback stops the timer.
  std::weak_ptr<Entry> weak = entry;
  QObject::connect(entry->timer.get(), &QTimer::timeout, [weak] {
    if (auto self = weak.lock()) {
      Callback run = self->callback;
      run();
    }
  });
  entry->timer->start(periodMs);
  timers_[id] = entry;
}

void QtScheduler::StopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) {
    return;
  }
  it->second->timer->stop();
  // Deleting a QTimer from inside its own timeout is allowed only through deleteLater.
  it->second->timer.release()->deleteLater();
  timers_.erase(it);
}

bool QtScheduler::IsTimerRunning(int id) const {
  return timers_.count(id) != 0;
}
