/*
 * Declares Service, the high folder's int-returning function with no parameters.
 */
#pragma once
int Service();
