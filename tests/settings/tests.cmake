vexa_test(settings
  tests/settings/langues_system_test.cpp
)
