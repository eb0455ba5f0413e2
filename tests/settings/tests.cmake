vexa_test(settings
  tests/settings/hint_bar_languages_test.cpp
  tests/settings/langues_system_test.cpp
)
