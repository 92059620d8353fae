/*
 * Scans the embedded table up to its null-named end record; the first match of both name and type
 * wins.
 */
#include "platform/resources.h"

#include <strings.h>

const EmbeddedResource* FindEmbeddedResource(const char* name, const char* type) {
  for (const EmbeddedResource* res = gEmbeddedResources; res->name; ++res) {
    if (strcasecmp(res->name, name) == 0 && strcasecmp(res->type, type) == 0) return res;
  }
  return nullptr;
}
