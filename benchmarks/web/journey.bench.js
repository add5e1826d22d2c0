// The journey's figures, per form (browser, desktop) and interface (Modern, Classic, Classic
// Wide), over three walks each (medians): the time from the start (the page's load, or the
// program's start) to the study, from "Enter" to the first arena frame, and the whole journey;
// for the desktop program also its peak resident memory during the match, on its own and with
// the web view's processes.
//   node benchmarks/web/journey.bench.js
import { startFakeGameServer } from '../../tests/fakes/fake-game-server.js';
import { startBrowserHarness } from '../../tests/web/browser/serve.js';
import { walkInBrowser } from '../../tests/web/journey/browser-form.js';
import { walkInDesktop } from '../../tests/web/journey/desktop-form.js';
import { classicSteps, modernSteps } from '../../tests/web/journey/journey-steps.js';

const walks = 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (values) => `${median(values).toFixed(0)} ms`;
const mb = (values) => `${(median(values) / 1024).toFixed(0)} MB`;

async function inBrowser(options) {
  const harness = await startBrowserHarness('journey-bench');
  try {
    return await walkInBrowser(harness, { ...options, viewport: options.size });
  } finally {
    await harness.close();
  }
}

async function inDesktop(options) {
  const server = await startFakeGameServer();
  try {
    return await walkInDesktop(server, options);
  } finally {
    await server.close();
  }
}

const faces = [
  { face: 'modern', journey: modernSteps, size: { width: 1280, height: 800 } },
  { face: 'classic', journey: classicSteps('classic'), size: { width: 1280, height: 800 } },
  { face: 'classic-wide', journey: classicSteps('classic-wide'), size: { width: 1920, height: 1080 } },
];
const runs = [{ form: 'browser', walk: inBrowser }, { form: 'desktop', walk: inDesktop }].flatMap((form) => faces.map((face) => ({ ...form, ...face })));
for (const { form, walk, ...options } of runs) {
  const figures = { study: [], arena: [], whole: [], own: [], withWebView: [] };
  for (let i = 0; i < walks; i++) {
    const { marks, peakKb } = await walk(options);
    figures.study.push(marks.get('study'));
    figures.arena.push(marks.get('first frame') - marks.get('enter'));
    figures.whole.push(marks.get('end'));
    if (peakKb) {
      figures.own.push(peakKb.own);
      figures.withWebView.push(peakKb.withWebView);
    }
  }
  const memory = figures.own.length > 0 ? `, peak RSS in the match ${mb(figures.own)} (${mb(figures.withWebView)} with the web view's processes)` : '';
  console.log(`${form} ${options.face}: start to the study ${ms(figures.study)}, "Enter" to the first arena frame ${ms(figures.arena)}, the whole journey ${ms(figures.whole)}${memory}`);
}
