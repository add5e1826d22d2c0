// Start page: asks the live server for its build, through the shell, and shows the answer.

const buildLine = document.getElementById("build");

async function showBuild() {
  try {
    const response = await fetch("/api/build", { headers: { Accept: "application/json" } });
    if (!response.ok) return;
    const text = (await response.text()).trim().slice(0, 200);
    if (text === "") return;
    buildLine.textContent = text;
    buildLine.hidden = false;
  } catch {
    // No live server: the page stays as it is.
  }
}

showBuild();
