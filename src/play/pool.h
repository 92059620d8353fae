// The container of the play field's object pools (bullets, hit zones, shots,
// stars, effects, popups, balloons): plain records copied in by value, kept in
// insertion order, which is also their update and draw order.
//
// Records are appended at the back; a few spawners put theirs at the front.
// A walk (`Sweep`) visits the records in order and drops those its callback
// declines, closing the gaps in one pass, so removal costs nothing extra per
// record. Records appended while a walk runs are visited by that same walk;
// records put at the front while a walk runs are held back and inserted when
// the walk ends (they lie before the walk's cursor, so the walk would not have
// reached them anyway). References to records stay valid across appends.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

template <typename T>
class Pool {
 public:
  using Iterator = typename std::deque<T>::iterator;
  using ConstIterator = typename std::deque<T>::const_iterator;

  void PushBack(const T& record) { items_.push_back(record); }

  void PushFront(const T& record) {
    if (walking_) {
      heldFront_.push_back(record);
    } else {
      items_.push_front(record);
    }
  }

  // Empties the pool. During a walk the walk stops after the current record.
  void Clear() {
    items_.clear();
    heldFront_.clear();
    if (walking_) clearedInWalk_ = true;
  }

  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  T& operator[](size_t index) { return items_[index]; }
  const T& operator[](size_t index) const { return items_[index]; }
  T& Front() { return items_.front(); }
  T& Back() { return items_.back(); }
  Iterator begin() { return items_.begin(); }
  Iterator end() { return items_.end(); }
  ConstIterator begin() const { return items_.begin(); }
  ConstIterator end() const { return items_.end(); }

  // Visits every record in order; keep(record) returns false to remove it.
  template <typename Keep>
  void Sweep(Keep keep) {
    const bool outer = !walking_;
    walking_ = true;
    clearedInWalk_ = false;
    size_t write = 0;
    for (size_t read = 0; read < items_.size(); ++read) {
      const bool kept = keep(items_[read]);
      if (clearedInWalk_) {
        write = 0;
        break;
      }
      if (!kept) continue;
      if (write != read) items_[write] = std::move(items_[read]);
      ++write;
    }
    if (!clearedInWalk_) items_.resize(write);
    clearedInWalk_ = false;
    if (outer) {
      walking_ = false;
      for (const T& record : heldFront_) items_.push_front(record);
      heldFront_.clear();
    }
  }

  // Removes every record for which remove(record) is true, keeping the order.
  template <typename Remove>
  void RemoveIf(Remove remove) {
    Sweep([&remove](T& record) { return !remove(record); });
  }

  // Removes the record at `index`, keeping the order of the others.
  void EraseAt(size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }

 private:
  std::deque<T> items_;
  std::vector<T> heldFront_;
  bool walking_ = false;
  bool clearedInWalk_ = false;
};
