# Seconds the longest tests take on a quiet machine. CTest starts the costliest first; without these
# a fresh build tree (no timings from an earlier run yet) would start them last and wait on them.
set(talvi_test_costs
  ScriptMomentsTest.EveryFunctionIsSafeAtEveryMomentOfASong 31
  ScriptMomentsTest.EveryFunctionIsSafeWhileGameOverIsShown 30
  OptionsRoad.SettingsMadeInTheMenusSurviveARestart 27
  PlayTestWindow.APerfectPlayerHitsEveryNoteOfTheLastSectionsAndTheEndLeadsBackToTheEditor 25
  MenuRoad.StoryWeekStartsItsFirstSong 24
  MenuRoad.CreditsAndAwardsOpenAndGoBack 24
  ScreenFrame.EveryStageFramesItsCharacters 23
  EveryContentEditor/EditorMenuRoad.TheContentEditorOpensAndReturns/0 21
  EveryContentEditor/EditorMenuRoad.TheContentEditorOpensAndReturns/1 21
  EveryContentEditor/EditorMenuRoad.TheContentEditorOpensAndReturns/2 21
  EveryContentEditor/EditorMenuRoad.TheContentEditorOpensAndReturns/3 21
  EveryContentEditor/EditorMenuRoad.TheContentEditorOpensAndReturns/4 21
  PauseRoad.GameOverRetriesAndBackLeavesForFreePlay 21
  PlayerRoad.NewPlayerReachesTheFirstSong 20
  PauseRoad.ExitToMenuGoesBackToFreePlay 19
  PauseRoad.RestartSongStartsAgainFromTheCountdown 18
  StageBuild.EveryStageLaysOutItsPropsAroundTheCharactersInOrder 18
  ChartFilesWindow.SavedChartLoadsAsAModsAndTheAutosaveComesBack 17
  ChartEditorWindow.ANotePlacedInTheEditorComesDownInTheSong 16
  PauseRoad.ChangeDifficultyPlaysTheChosenChart 15
  PauseRoad.PauseHoldsTheSongAndResumeGoesOn 14
  BrokenModTest.BrokenWeeksAreRefusedAndTheMenusStayOpen 12
  BrokenModTest.BrokenChartsAreRefusedOrPlayWhatIsValid 12
  ContentPackRows.ImagesLoadThroughPathsAsGraphics 10
  Choreography.EverySongTableRunsOnEveryStage 10
  BrokenModTest.BrokenCharactersStagesAndScriptsLeaveTheSongPlayable 9
  SongRunGL.APerfectPlayerHitsTheFirstHeadsOfAWeekOneSongWithoutGLErrors 6)
list(LENGTH talvi_test_costs n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET talvi_test_costs ${i} name)
  list(GET talvi_test_costs ${j} cost)
  set_tests_properties("${name}" PROPERTIES COST ${cost})
endforeach()

# Perfect players judged against the audio device in real time miss notes when the suite starves them
# of the processor. The play-test keeps three cores to itself (it starts first, while they are free);
# the short song run still misses one when it starts in the first seconds, with every program loading
# at once, and runs alone at the end.
set_tests_properties(
  PlayTestWindow.APerfectPlayerHitsEveryNoteOfTheLastSectionsAndTheEndLeadsBackToTheEditor
  PROPERTIES PROCESSORS 3)
set_tests_properties(SongRunGL.APerfectPlayerHitsTheFirstHeadsOfAWeekOneSongWithoutGLErrors
  PROPERTIES RUN_SERIAL TRUE)
