/*
 * Hooks ProgramDirector's cleanup to the application's quit event when the singleton is created.
 */
#include "flow/application_manager.h"

#include "flow/program_director.h"

REFLECT(ApplicationManager, Component) {}

void ApplicationManager::OnCreate() {
  SingletonComponent::OnCreate();
  Application::OnQuit().Subscribe(ProgramDirector::CleanupOnApplicationQuit);
}
