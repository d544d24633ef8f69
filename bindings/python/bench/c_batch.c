/* The C side of the Python benchmark: the library's batch call over texts read from a file,
 * one a line, timed alone, so that parse_many's cost per text can be set against it. */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "morva-time.h"

static double seconds_now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s TEXTS-FILE ZONE NOW-SECONDS RUNS\n", argv[0]);
    return 2;
  }
  FILE* file = fopen(argv[1], "rb");
  if (file == NULL || fseek(file, 0, SEEK_END) != 0) return perror(argv[1]), 1;
  long size = ftell(file);
  rewind(file);
  char* data = malloc((size_t)size + 1);
  if (data == NULL || fread(data, 1, (size_t)size, file) != (size_t)size) return 1;
  fclose(file);
  data[size] = '\0';

  /* The lines laid out as Apache Arrow lays out a column of strings, as the binding lays out
   * a chunk: the bytes of the texts one after another, and n + 1 offsets. */
  size_t n = 0;
  for (long i = 0; i < size; ++i) n += data[i] == '\n';
  int64_t* offsets = malloc((n + 1) * sizeof *offsets);
  int64_t* seconds = malloc(n * sizeof *seconds);
  int32_t* nanoseconds = malloc(n * sizeof *nanoseconds);
  int32_t* errors = malloc(n * sizeof *errors);
  if (!offsets || !seconds || !nanoseconds || !errors) return 1;
  size_t used = 0;
  offsets[0] = 0;
  for (long i = 0, text = 1; i < size; ++i) {
    if (data[i] == '\n')
      offsets[text++] = (int64_t)used;
    else
      data[used++] = data[i];
  }

  morva_options options;
  morva_options_init(&options);
  options.zone = morva_zone_get(argv[2]);
  options.has_now = 1;
  options.now_seconds = strtoll(argv[3], NULL, 10);
  if (options.zone == NULL) return fprintf(stderr, "unknown zone %s\n", argv[2]), 2;

  int runs = atoi(argv[4]);
  double best = 1e30;
  size_t failed = 0;
  for (int run = 0; run < runs; ++run) {
    double start = seconds_now();
    failed = morva_parse_batch_offsets64(data, offsets, n, &options, seconds, nanoseconds, errors);
    double elapsed = seconds_now() - start;
    if (failed == (size_t)-1) return fprintf(stderr, "the batch call refused its arguments\n"), 1;
    if (elapsed < best) best = elapsed;
  }
  /* The sum of the results, so that nothing is left unread. */
  int64_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += errors[i] == MORVA_OK ? seconds[i] + nanoseconds[i] : 0;
  printf("%zu %zu %.9f %" PRId64 "\n", n, failed, best, sum);
  return 0;
}
