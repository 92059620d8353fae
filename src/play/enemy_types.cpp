/*
 * Looks up enemy type rows in the stage records by their first-type number and row list, the same
 * two members the count uses.
 */
#include "play/enemy_types.h"

#include "play/stage_definition.h"

int EnemyTypeCount() { return StageRowsEnd(&StageDefinition::firstEnemyType, &StageDefinition::enemyTypes); }

const EnemyType& EnemyTypeRow(int type) {
  static const EnemyType kEmptyRow = {};
  const EnemyType* row = FindStageRow(type, &StageDefinition::firstEnemyType, &StageDefinition::enemyTypes);
  return row != nullptr ? *row : kEmptyRow;
}
