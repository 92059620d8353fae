// The enemy framework: every enemy, boss form and boss part is one Enemy
// record in gEnemies. The stage content reaches its enemies only through the
// current stage's record (play/stage_definition.h); the framework updates,
// poses, draws, rewards and removes them.
//
// gEnemies is addressed by index: a spawn appends at the end or inserts at
// the front (shifting every index), and an erase closes the gap. Each record
// keeps its address for as long as it lives, whatever is added or erased
// around it: a behaviour or destroy function that spawns while it holds its
// own record stays sound, and the framework finds a record again by its
// address after a callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

#include "app/maths.h"

constexpr int ENEMY_ID_ALL = 10;   // "every owner" in the cancel operations
constexpr int ENEMY_ID_BOSS = 11;  // every record of the current boss or mid-boss
constexpr int ENEMY_CHILD_SLOTS = 5;
constexpr int ENEMY_LAYER_COUNT = 4;

// The cause passed to the stage destroy functions.
enum DestroyCause : int32_t {
  DESTROY_KILLED = 0,       // shot down, link damage or a field clear: rewards are paid
  DESTROY_WITH_PARENT = 1,  // a part whose parent is gone: no rewards
};

struct Enemy {
  int32_t id;
  int32_t groupKey;
  int32_t type;   // row of gEnemyTypes and index of the picture set
  int32_t layer;  // draw layer 0..3
  int32_t age;
  int32_t code;  // spawn code; boss forms re-code the same record
  int32_t stateFrame;
  int32_t state;
  int32_t subState;
  uint8_t side;
  Point pos;
  int32_t hp;
  int32_t maxHp;
  uint8_t bossPart;  // shot damage goes to the record with id 11
  uint8_t gauge;
  uint8_t gaugeAlways;
  int32_t gaugePlace;  // 1 above, 2 below
  float angle;
  float baseAngle;
  float scale;
  float alpha;
  float speed;
  float auxValue;
  HitShape shape;
  uint8_t hittable;
  int32_t hitFlash;
  uint8_t armoured;
  int32_t partMode;  // PartMode
  int32_t curveTime;
  int32_t parentId;
  int32_t childIds[ENEMY_CHILD_SLOTS];
  Point pivot;
  Point mount;
  int32_t linkId;
};

// The enemy container: index order as a plain array, stable record addresses.
class EnemyContainer {
 public:
  template <typename Record, typename Container>
  class BasicIterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Enemy;
    using difference_type = std::ptrdiff_t;
    using pointer = Record*;
    using reference = Record&;

    BasicIterator() = default;
    BasicIterator(Container* owner, std::ptrdiff_t index) : owner_(owner), index_(index) {}
    reference operator*() const { return (*owner_)[static_cast<size_t>(index_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    BasicIterator& operator++() {
      ++index_;
      return *this;
    }
    BasicIterator operator++(int) {
      BasicIterator old = *this;
      ++index_;
      return old;
    }
    BasicIterator& operator--() {
      --index_;
      return *this;
    }
    BasicIterator operator--(int) {
      BasicIterator old = *this;
      --index_;
      return old;
    }
    BasicIterator& operator+=(difference_type n) {
      index_ += n;
      return *this;
    }
    BasicIterator& operator-=(difference_type n) {
      index_ -= n;
      return *this;
    }
    friend BasicIterator operator+(BasicIterator it, difference_type n) { return it += n; }
    friend BasicIterator operator+(difference_type n, BasicIterator it) { return it += n; }
    friend BasicIterator operator-(BasicIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const BasicIterator& a, const BasicIterator& b) { return a.index_ - b.index_; }
    friend bool operator==(const BasicIterator& a, const BasicIterator& b) { return a.index_ == b.index_; }
    friend bool operator!=(const BasicIterator& a, const BasicIterator& b) { return a.index_ != b.index_; }
    friend bool operator<(const BasicIterator& a, const BasicIterator& b) { return a.index_ < b.index_; }
    friend bool operator>(const BasicIterator& a, const BasicIterator& b) { return a.index_ > b.index_; }
    friend bool operator<=(const BasicIterator& a, const BasicIterator& b) { return a.index_ <= b.index_; }
    friend bool operator>=(const BasicIterator& a, const BasicIterator& b) { return a.index_ >= b.index_; }
    std::ptrdiff_t Index() const { return index_; }

   private:
    Container* owner_ = nullptr;
    std::ptrdiff_t index_ = 0;
  };
  using iterator = BasicIterator<Enemy, EnemyContainer>;
  using const_iterator = BasicIterator<const Enemy, const EnemyContainer>;

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  Enemy& operator[](size_t index) { return *records_[index]; }
  const Enemy& operator[](size_t index) const { return *records_[index]; }
  Enemy& front() { return *records_.front(); }
  Enemy& back() { return *records_.back(); }
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, static_cast<std::ptrdiff_t>(records_.size())); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, static_cast<std::ptrdiff_t>(records_.size())); }

  void push_back(const Enemy& record) { records_.push_back(std::make_unique<Enemy>(record)); }
  void push_front(const Enemy& record) { records_.push_front(std::make_unique<Enemy>(record)); }
  // Erases the record at the iterator; returns the iterator to the record that moved into its place.
  iterator erase(iterator at) {
    records_.erase(records_.begin() + at.Index());
    return at;
  }
  void clear() { records_.clear(); }
  // The index of the record at this address, -1 when it is not (or no longer) here.
  // Looks at `hint` and the places just around it first.
  int IndexOf(const Enemy* record, int hint = 0) const;

 private:
  std::deque<std::unique_ptr<Enemy>> records_;
};

extern EnemyContainer gEnemies;

// The kinds of function a stage gives for its enemies (play/stage_definition.h).
using EnemySpawnFunction = int (*)(int code);  // index of the first new record
// What a spawn function returns for a code it does not know: no valid index.
constexpr int ENEMY_SPAWN_NONE = -1;
using EnemyUpdateFunction = bool (*)(Enemy* enemy);  // false removes the record
using EnemyDrawFunction = void (*)(Enemy* enemy);
using EnemyDestroyFunction = bool (*)(Enemy* enemy, DestroyCause cause);  // true erases

// One picture array per type row (EnemyTypeCount() of them), filled per stage.
using EnemyImageSet = std::vector<std::vector<int>>;
extern EnemyImageSet gEnemyImages;

void UpdateEnemies();
void DrawEnemyLayer(int layer);

int FindEnemyIndexById(int id);
Enemy* FindEnemyById(int id);
Enemy* FindEnemyByType(int type);
Enemy* FindType138EnemyByKey(int key);
int CountType10Enemies();

void AwardEnemyKill(Enemy* e, DestroyCause cause);
void RemoveOrphanParts();
void KillBossByLinkDamage();
void RemoveChildEnemies(int parentId);
void RaiseLinkDamageLevel();
void CaptureRbits(Enemy* e, const HitShape* shape);

void LoadEnemyImages(int stageIndex);
void FreeEnemyImages();

// ---- helpers for the spawn functions and the framework's loops -------------

// A record as every spawn function starts it: the type row's hit points,
// shape and gauge, angle pi/2, scale and alpha 1, hittable; every other field 0.
Enemy MakeEnemyRecord(int id, int type, int code, int layer);
// The next ordinary enemy id (gStage.enemyIdCounter + 1) and group key.
int NextEnemyId();
int NextEnemyGroupKey();
// Appends a record; returns its index.
int AppendEnemy(const Enemy& record);
// Inserts a record at the front (index 0), shifting every other index by one.
void InsertEnemyAtFront(const Enemy& record);
// Erases the record at the index, closing the gap.
void EraseEnemyAt(int index);
// Calls the current stage's destroy function with the record (none outside stages 0..5).
bool CallStageDestroy(Enemy* e, DestroyCause cause);
