// The journey's figures, per form and interface, over three walks each (medians): the time
// from the start to the study, from "Enter" to the first arena frame, and the whole journey.
//   node benchmarks/web/journey.bench.js
import { startBrowserHarness } from '../../tests/web/browser/serve.js';
import { walkInBrowser } from '../../tests/web/journey/browser-form.js';
import { MODERN_STEPS } from '../../tests/web/journey/journey-steps.js';

const walks = 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;

const runs = [{ form: 'browser', face: 'modern', steps: MODERN_STEPS, viewport: { width: 1280, height: 800 } }];
for (const { form, face, steps, viewport } of runs) {
  const figures = { study: [], arena: [], whole: [] };
  for (let walk = 0; walk < walks; walk++) {
    const harness = await startBrowserHarness('journey-bench');
    try {
      const { marks } = await walkInBrowser(harness, { face, steps, viewport });
      figures.study.push(marks.get('study'));
      figures.arena.push(marks.get('first frame') - marks.get('enter'));
      figures.whole.push(marks.get('end'));
    } finally {
      await harness.close();
    }
  }
  console.log(`${form} ${face}: start to the study ${ms(median(figures.study))}, "Enter" to the first arena frame ${ms(median(figures.arena))}, the whole journey ${ms(median(figures.whole))}`);
}
