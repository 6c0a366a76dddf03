// The entry of the editor's script (see editor-loader.ts).
import { PatternEditor } from './editor';
import { handOverEditor } from './editor-loader';

handOverEditor(PatternEditor);
