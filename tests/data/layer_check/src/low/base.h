/*
 * Declares Base, the low folder's int-returning function with no parameters.
 */
#pragma once
int Base();
